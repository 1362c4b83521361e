-- Sign-in: the employee each server session belongs to, bound by an access
-- code the server checks itself. The workstation never reads a code, and
-- sends codes and tokens only as bound values, so that no other session sees
-- them in the server's list of statements.
--
-- Every function that runs with the owner's privileges names its schemas in
-- full and pins search_path, so that it finds nothing a workstation could
-- have placed first.

-- The refusal of every guarded write, in the screens' own words.
CREATE OR REPLACE FUNCTION chemodesk_private.refuse_rights()
RETURNS void
LANGUAGE plpgsql
AS $$
BEGIN
    RAISE EXCEPTION USING
        MESSAGE = 'You don''t have enough rights to perform this operation.',
        ERRCODE = 'CDR01';
END
$$;

-- One row per signed-in server session. The process id alone could be reused
-- by a later session; with its start it cannot. The token that resumes the
-- binding after a broken connection is kept as its hash, belongs to the login
-- and the workstation that signed in, and lives while the program keeps the
-- session alive (last_seen) and a short while after.
CREATE TABLE IF NOT EXISTS chemodesk_private.session (
    pid integer PRIMARY KEY,
    backend_start timestamptz NOT NULL,
    employee_id text NOT NULL,
    workstation text,
    signed_in timestamptz NOT NULL DEFAULT clock_timestamp(),
    resume_hash text
);
ALTER TABLE chemodesk_private.session ADD COLUMN IF NOT EXISTS db_user text;
ALTER TABLE chemodesk_private.session
    ADD COLUMN IF NOT EXISTS last_seen timestamptz NOT NULL DEFAULT clock_timestamp();

-- Every access code typed, sign-in or a second employee's confirmation, is
-- first announced here in a transaction of its own: the check that follows
-- takes only an announcement already committed, so no rollback takes a guess
-- back. An attempt not (yet) found right counts against the employee; after
-- MaxRefusals in a row the employee is locked until unlocked.
CREATE TABLE IF NOT EXISTS chemodesk_private.code_attempt (
    attempt_id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    employee_id text NOT NULL,
    kind text NOT NULL,
    db_user text NOT NULL DEFAULT session_user,
    workstation text,
    made timestamptz NOT NULL DEFAULT clock_timestamp(),
    made_in xid8 NOT NULL DEFAULT pg_current_xact_id(),
    outcome text
);
CREATE INDEX IF NOT EXISTS code_attempt_employee
    ON chemodesk_private.code_attempt (employee_id, attempt_id);

CREATE TABLE IF NOT EXISTS chemodesk_private.code_lock (
    employee_id text PRIMARY KEY,
    locked timestamptz NOT NULL DEFAULT clock_timestamp()
);

-- The employee bound to this server session, if any. Asked by every guarded
-- write: in PL/pgSQL, whose plans are kept for the session, where a SQL
-- function with its own settings would be planned again at each call.
CREATE OR REPLACE FUNCTION chemodesk_private.bound()
RETURNS chemodesk_private.session
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    s chemodesk_private.session;
BEGIN
    SELECT x.* INTO s FROM chemodesk_private.session x
    WHERE x.pid = pg_backend_pid()
      AND x.backend_start = (SELECT a.backend_start
                             FROM pg_stat_get_activity(pg_backend_pid()) a);
    RETURN s;
END
$$;

-- The owner and superusers are the IT's maintenance logins: their writes are
-- audited, not gated by a department right.
CREATE OR REPLACE FUNCTION chemodesk_private.enforced()
RETURNS boolean
LANGUAGE sql STABLE
AS $$
SELECT NOT pg_has_role(session_user, 'chemodesk_owner', 'MEMBER')
$$;

-- Whether the bound employee holds a right (a column of the rights table).
CREATE OR REPLACE FUNCTION chemodesk_private.has_right(p_right text)
RETURNS boolean
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    s chemodesk_private.session;
    granted boolean;
BEGIN
    SELECT * INTO s FROM chemodesk_private.bound();
    IF s.employee_id IS NULL THEN
        RETURN false;
    END IF;
    SELECT (to_jsonb(r) ->> lower(p_right)) = '1' INTO granted
    FROM clinical_area.tbcancerusersetting r
    WHERE r.empid = s.employee_id::citext;
    RETURN coalesce(granted, false);
END
$$;

-- A server process that is gone, or another one now under its number.
CREATE OR REPLACE FUNCTION chemodesk_private.process_gone(p_pid integer, p_start timestamptz)
RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
AS $$
SELECT NOT EXISTS (SELECT 1 FROM pg_stat_get_activity(p_pid) a
                   WHERE a.backend_start = p_start)
$$;

-- Bindings whose program stopped keeping them alive five minutes ago and
-- whose server process is gone: their tokens end with them.
CREATE OR REPLACE FUNCTION chemodesk_private.forget_ended_sessions()
RETURNS void
LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
AS $$
DELETE FROM chemodesk_private.session s
WHERE s.last_seen < clock_timestamp() - interval '5 minutes'
  AND chemodesk_private.process_gone(s.pid, s.backend_start)
$$;

-- The first step of checking a code: the attempt, committed by the caller
-- before the code is sent. Null when the employee is locked (the refusal and
-- the lock are in the trail). An employee id that does not exist is treated
-- as one that does, so the answer tells nothing of who works here.
CREATE OR REPLACE FUNCTION chemodesk_private.announce_code(p_employee text, p_kind text,
                                                           p_workstation text)
RETURNS bigint
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    emp text := upper(btrim(coalesce(p_employee, '')));
    station text := left(p_workstation, 64);
    refusals integer;
    id bigint;
BEGIN
    IF emp = '' OR length(emp) > 20 THEN
        RETURN NULL;
    END IF;
    -- One employee's attempts are counted one after another, however many
    -- sessions guess at once.
    PERFORM pg_advisory_xact_lock(hashtext('chemodesk code ' || emp));
    IF EXISTS (SELECT 1 FROM chemodesk_private.code_lock l WHERE l.employee_id = emp) THEN
        PERFORM chemodesk_private.write_audit(p_kind || ' refused: employee locked', NULL, NULL,
                                              NULL, emp, station);
        RETURN NULL;
    END IF;
    SELECT count(*) INTO refusals
    FROM chemodesk_private.code_attempt a
    WHERE a.employee_id = emp
      AND a.outcome IS DISTINCT FROM 'ok'
      AND a.attempt_id > coalesce((SELECT max(b.attempt_id) FROM chemodesk_private.code_attempt b
                                   WHERE b.employee_id = emp AND b.outcome IN ('ok', 'unlocked')),
                                  0);
    IF refusals >= 5 THEN
        INSERT INTO chemodesk_private.code_lock (employee_id) VALUES (emp)
        ON CONFLICT DO NOTHING;
        PERFORM chemodesk_private.write_audit('employee locked', NULL, NULL, NULL, emp, station);
        RETURN NULL;
    END IF;
    INSERT INTO chemodesk_private.code_attempt (employee_id, kind, workstation)
    VALUES (emp, p_kind, station)
    RETURNING attempt_id INTO id;
    RETURN id;
END
$$;

-- The attempt a code is checked under: announced by this login, in an earlier
-- transaction, a moment ago, and not used yet. Locked for the check.
CREATE OR REPLACE FUNCTION chemodesk_private.take_attempt(p_attempt bigint, p_kind text)
RETURNS chemodesk_private.code_attempt
LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
AS $$
SELECT a.* FROM chemodesk_private.code_attempt a
WHERE a.attempt_id = p_attempt
  AND a.kind = p_kind
  AND a.outcome IS NULL
  AND a.db_user = session_user
  AND a.made > clock_timestamp() - interval '2 minutes'
  AND a.made_in <> pg_current_xact_id()
FOR UPDATE
$$;

-- A wrong code costs the guesser a second that no rollback gives back.
CREATE OR REPLACE FUNCTION chemodesk_private.refuse_attempt(p_attempt bigint)
RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    UPDATE chemodesk_private.code_attempt SET outcome = 'refused' WHERE attempt_id = p_attempt;
    PERFORM pg_sleep(1);
END
$$;

DROP FUNCTION IF EXISTS public.chemodesk_sign_in(text, text, text);
DROP FUNCTION IF EXISTS public.chemodesk_resume(text);
DROP FUNCTION IF EXISTS public.chemodesk_check_access(text, text, text);

CREATE OR REPLACE FUNCTION public.chemodesk_sign_in_attempt(p_employee text, p_workstation text)
RETURNS bigint
LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
AS $$
SELECT chemodesk_private.announce_code(p_employee, 'sign-in', p_workstation)
$$;

-- The access code is compared here. A success binds this server session to
-- the employee and hands out the token a reconnection resumes with.
CREATE OR REPLACE FUNCTION public.chemodesk_sign_in(p_attempt bigint, p_code text,
                                                    p_workstation text)
RETURNS TABLE ("EmployeeID" text, "LastName" text, "FirstName" text, "MiddleName" text,
               "Resume" text)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    a chemodesk_private.code_attempt;
    e record;
    started timestamptz;
    token text;
BEGIN
    -- A sign-in replaces whatever binding the session had, right or wrong.
    DELETE FROM chemodesk_private.session WHERE pid = pg_backend_pid();
    SELECT * INTO a FROM chemodesk_private.take_attempt(p_attempt, 'sign-in');
    IF a.attempt_id IS NULL THEN
        RETURN;
    END IF;
    SELECT p.employeeid, p.lastname, p.firstname, p.middlename INTO e
    FROM chemodesk_private.tbpasswordmaster p
    WHERE p.employeeid = a.employee_id::citext
      AND p.accesscode = btrim(p_code)::citext
      AND p.isactive = 1;
    IF NOT FOUND THEN
        PERFORM chemodesk_private.refuse_attempt(a.attempt_id);
        RETURN;
    END IF;
    UPDATE chemodesk_private.code_attempt SET outcome = 'ok' WHERE attempt_id = a.attempt_id;
    SELECT s.backend_start INTO started FROM pg_stat_get_activity(pg_backend_pid()) s;
    PERFORM chemodesk_private.forget_ended_sessions();
    token := replace(gen_random_uuid()::text || gen_random_uuid()::text, '-', '');
    INSERT INTO chemodesk_private.session (pid, backend_start, employee_id, workstation,
                                           resume_hash, db_user)
    VALUES (pg_backend_pid(), started, e.employeeid, left(p_workstation, 64),
            encode(sha256(convert_to(token, 'UTF8')), 'hex'), session_user);
    PERFORM chemodesk_private.write_audit('sign-in', NULL, NULL, NULL);
    RETURN QUERY SELECT e.employeeid::text, e.lastname::text, e.firstname::text,
                        e.middlename::text, token;
END
$$;

-- A connection the server or the network broke is made again by the program:
-- the new server session takes the binding over with the last token, from
-- the same login and workstation, within the binding's life. Each token
-- serves once: the answer is the next one (null when refused).
CREATE OR REPLACE FUNCTION public.chemodesk_resume(p_token text, p_workstation text)
RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    started timestamptz;
    s chemodesk_private.session;
    token text;
BEGIN
    PERFORM chemodesk_private.forget_ended_sessions();
    SELECT * INTO s FROM chemodesk_private.session
    WHERE resume_hash = encode(sha256(convert_to(coalesce(p_token, ''), 'UTF8')), 'hex')
      AND db_user = session_user
      AND workstation IS NOT DISTINCT FROM left(p_workstation, 64)
    FOR UPDATE;
    IF NOT FOUND THEN
        PERFORM chemodesk_private.write_audit('session resume refused', NULL, NULL, NULL, NULL,
                                              left(p_workstation, 64));
        RETURN NULL;
    END IF;
    SELECT a.backend_start INTO started FROM pg_stat_get_activity(pg_backend_pid()) a;
    DELETE FROM chemodesk_private.session WHERE pid = pg_backend_pid() AND pid <> s.pid;
    token := replace(gen_random_uuid()::text || gen_random_uuid()::text, '-', '');
    UPDATE chemodesk_private.session
    SET pid = pg_backend_pid(), backend_start = started, last_seen = clock_timestamp(),
        resume_hash = encode(sha256(convert_to(token, 'UTF8')), 'hex')
    WHERE pid = s.pid;
    PERFORM chemodesk_private.write_audit('session resumed', NULL, NULL, NULL);
    RETURN token;
END
$$;

-- The program keeps its binding alive while it runs; false when this session
-- is bound to no one (any more).
CREATE OR REPLACE FUNCTION public.chemodesk_keep_alive()
RETURNS boolean
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    UPDATE chemodesk_private.session s SET last_seen = clock_timestamp()
    WHERE s.pid = pg_backend_pid()
      AND s.backend_start = (SELECT a.backend_start FROM pg_stat_get_activity(pg_backend_pid()) a);
    RETURN FOUND;
END
$$;

-- Closing the program ends its binding and its token.
CREATE OR REPLACE FUNCTION public.chemodesk_sign_out()
RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF (SELECT employee_id FROM chemodesk_private.bound()) IS NOT NULL THEN
        PERFORM chemodesk_private.write_audit('sign-out', NULL, NULL, NULL);
        DELETE FROM chemodesk_private.session WHERE pid = pg_backend_pid();
    END IF;
END
$$;

CREATE OR REPLACE FUNCTION public.chemodesk_check_access_attempt(p_employee text)
RETURNS bigint
LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
AS $$
SELECT chemodesk_private.announce_code(p_employee, 'confirmation',
                                       (SELECT workstation FROM chemodesk_private.bound()))
$$;

-- The second employee's confirmation of a save or a cancellation.
CREATE OR REPLACE FUNCTION public.chemodesk_check_access(p_attempt bigint, p_code text,
                                                         p_station text)
RETURNS TABLE ("EmployeeID" text, "LastName" text, "FirstName" text, "MiddleName" text)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    a chemodesk_private.code_attempt;
    e record;
BEGIN
    SELECT * INTO a FROM chemodesk_private.take_attempt(p_attempt, 'confirmation');
    IF a.attempt_id IS NULL THEN
        RETURN;
    END IF;
    SELECT p.employeeid, p.lastname, p.firstname, p.middlename INTO e
    FROM chemodesk_private.tbpasswordmaster p
    WHERE p.employeeid = a.employee_id::citext
      AND p.accesscode = btrim(p_code)::citext
      AND p.departmentid = btrim(p_station)::citext
      AND p.isactive = 1;
    IF NOT FOUND THEN
        PERFORM chemodesk_private.refuse_attempt(a.attempt_id);
        RETURN;
    END IF;
    UPDATE chemodesk_private.code_attempt SET outcome = 'ok' WHERE attempt_id = a.attempt_id;
    RETURN QUERY SELECT e.employeeid::text, e.lastname::text, e.firstname::text,
                        e.middlename::text;
END
$$;

-- A locked employee is unlocked by the IT, or by an employee with the
-- maintenance right.
CREATE OR REPLACE FUNCTION public.chemodesk_unlock(p_employee text)
RETURNS boolean
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    emp text := upper(btrim(coalesce(p_employee, '')));
BEGIN
    IF chemodesk_private.enforced() AND NOT chemodesk_private.has_right('isMaintenance') THEN
        PERFORM chemodesk_private.refuse_rights();
    END IF;
    PERFORM pg_advisory_xact_lock(hashtext('chemodesk code ' || emp));
    DELETE FROM chemodesk_private.code_lock WHERE employee_id = emp;
    IF NOT FOUND THEN
        RETURN false;
    END IF;
    INSERT INTO chemodesk_private.code_attempt (employee_id, kind, outcome)
    VALUES (emp, 'unlock', 'unlocked');
    PERFORM chemodesk_private.write_audit('employee unlocked', NULL, NULL, NULL);
    RETURN true;
END
$$;
