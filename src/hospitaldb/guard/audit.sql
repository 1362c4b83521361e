-- The audit trail: written by triggers and by the guard's functions, read
-- through chemodesk_audit_trail, and only ever added to.

CREATE TABLE IF NOT EXISTS chemodesk_private.audit (
    audit_id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    at timestamptz NOT NULL DEFAULT clock_timestamp(),
    employee_id text,
    workstation text,
    db_user text NOT NULL DEFAULT session_user,
    action text NOT NULL,
    object text,
    before jsonb,
    after jsonb
);
CREATE INDEX IF NOT EXISTS audit_at ON chemodesk_private.audit (at);

-- One row of the trail, under the bound employee unless one is named; an
-- access code never enters it.
CREATE OR REPLACE FUNCTION chemodesk_private.write_audit(p_action text, p_object text,
                                                        p_before jsonb, p_after jsonb,
                                                        p_employee text DEFAULT NULL,
                                                        p_workstation text DEFAULT NULL)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    s chemodesk_private.session;
BEGIN
    SELECT * INTO s FROM chemodesk_private.bound();
    INSERT INTO chemodesk_private.audit (employee_id, workstation, action, object, before, after)
    VALUES (coalesce(p_employee, s.employee_id),
            coalesce(p_workstation, s.workstation, host(inet_client_addr())),
            p_action, p_object, p_before - 'accesscode', p_after - 'accesscode');
END
$$;

-- What the program records itself (a reprint writes nothing else): only the
-- actions it declares, by a session bound to an employee, under the
-- workstation the binding names.
CREATE OR REPLACE FUNCTION public.chemodesk_audit_event(p_action text, p_object text)
RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF chemodesk_private.enforced() AND (SELECT employee_id FROM chemodesk_private.bound()) IS NULL
    THEN
        PERFORM chemodesk_private.refuse_rights();
    END IF;
    IF p_action IS DISTINCT FROM 'charge slip reprinted' OR length(coalesce(p_object, '')) > 60
    THEN
        RAISE EXCEPTION USING
            MESSAGE = 'The audit trail takes only the events the program records.',
            ERRCODE = 'CDR01';
    END IF;
    PERFORM chemodesk_private.write_audit(p_action, p_object, NULL, NULL);
END
$$;

-- The trail, for the IT and for employees with the maintenance right. A code
-- refused, or announced and never found right, is in it however the session
-- that typed it ended.
CREATE OR REPLACE FUNCTION public.chemodesk_audit_trail(p_since timestamp)
RETURNS TABLE ("At" timestamp, "EmployeeID" text, "Workstation" text, "Login" text,
               "Action" text, "Object" text, "Before" text, "After" text)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF chemodesk_private.enforced() AND NOT chemodesk_private.has_right('isMaintenance') THEN
        PERFORM chemodesk_private.refuse_rights();
    END IF;
    RETURN QUERY
    SELECT t.at::timestamp(0), t.employee_id, t.workstation, t.db_user, t.action, t.object,
           t.before, t.after
    FROM (SELECT a.at, 0 AS source, a.audit_id AS id, a.employee_id, a.workstation, a.db_user,
                 a.action, a.object, a.before::text AS before, a.after::text AS after
          FROM chemodesk_private.audit a
          WHERE a.at >= coalesce(p_since, '-infinity')
          UNION ALL
          SELECT c.made, 1, c.attempt_id, c.employee_id, c.workstation, c.db_user,
                 c.kind || ' refused', NULL, NULL, NULL
          FROM chemodesk_private.code_attempt c
          WHERE c.made >= coalesce(p_since, '-infinity')
            AND c.kind <> 'unlock'
            AND (c.outcome = 'refused'
                 -- Never checked, or checked and the answer undone: a guess all the same
                 -- once it is old, or another attempt or a lock came after it.
                 OR (c.outcome IS NULL
                     AND (c.made < clock_timestamp() - interval '2 minutes'
                          OR EXISTS (SELECT 1 FROM chemodesk_private.code_attempt l
                                     WHERE l.employee_id = c.employee_id
                                       AND l.attempt_id > c.attempt_id)
                          OR EXISTS (SELECT 1 FROM chemodesk_private.code_lock k
                                     WHERE k.employee_id = c.employee_id))))
         ) t
    ORDER BY t.at, t.source, t.id;
END
$$;

-- A row's change, under the kind of record the trigger names.
CREATE OR REPLACE FUNCTION chemodesk_private.audit_row()
RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    b jsonb;
    a jsonb;
    what text;
BEGIN
    IF TG_OP <> 'INSERT' THEN
        b := to_jsonb(OLD);
    END IF;
    IF TG_OP <> 'DELETE' THEN
        a := to_jsonb(NEW);
    END IF;
    -- A row taken only to hold it (set to itself) changed nothing.
    IF b = a THEN
        RETURN NULL;
    END IF;
    what := CASE TG_OP
        WHEN 'INSERT' THEN 'saved'
        WHEN 'DELETE' THEN 'deleted'
        ELSE CASE
            WHEN upper(a ->> 'requeststatus') = 'C'
                 AND upper(coalesce(b ->> 'requeststatus', '')) <> 'C' THEN 'cancelled'
            WHEN a ->> 'revoked' IN ('1', 'true')
                 AND coalesce(b ->> 'revoked', '0') NOT IN ('1', 'true') THEN 'revoked'
            ELSE 'changed'
        END
    END;
    PERFORM chemodesk_private.write_audit(TG_ARGV[0] || ' ' || what,
                                          TG_TABLE_SCHEMA || '.' || TG_TABLE_NAME, b, a);
    RETURN NULL;
END
$$;

CREATE OR REPLACE FUNCTION chemodesk_private.append_only()
RETURNS trigger
LANGUAGE plpgsql
AS $$
BEGIN
    RAISE EXCEPTION USING MESSAGE = 'The audit trail is only added to.', ERRCODE = 'CDR01';
END
$$;

-- The tables whose every change is recorded. (The employees' own is in
-- password.sql, with the table.)
DROP TRIGGER IF EXISTS chemodesk_audit ON clinical_area.tbcancercharges;
CREATE TRIGGER chemodesk_audit AFTER INSERT OR UPDATE OR DELETE ON clinical_area.tbcancercharges
    FOR EACH ROW EXECUTE FUNCTION chemodesk_private.audit_row('charge');

DROP TRIGGER IF EXISTS chemodesk_audit ON clinical_area.tbcancerrequest;
CREATE TRIGGER chemodesk_audit AFTER INSERT OR UPDATE OR DELETE ON clinical_area.tbcancerrequest
    FOR EACH ROW EXECUTE FUNCTION chemodesk_private.audit_row('request');

DROP TRIGGER IF EXISTS chemodesk_audit ON billing.tbcashassessment;
CREATE TRIGGER chemodesk_audit AFTER INSERT OR UPDATE OR DELETE ON billing.tbcashassessment
    FOR EACH ROW EXECUTE FUNCTION chemodesk_private.audit_row('assessment');

DROP TRIGGER IF EXISTS chemodesk_audit ON clinical_area.tbcancerusersetting;
CREATE TRIGGER chemodesk_audit AFTER INSERT OR UPDATE OR DELETE
    ON clinical_area.tbcancerusersetting
    FOR EACH ROW EXECUTE FUNCTION chemodesk_private.audit_row('rights');

-- Whatever a workstation writes needs a session bound to an employee: one
-- check per statement, on every table of the hospital's schemas.
CREATE OR REPLACE FUNCTION chemodesk_private.require_bound()
RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF chemodesk_private.enforced()
       AND (SELECT employee_id FROM chemodesk_private.bound()) IS NULL THEN
        PERFORM chemodesk_private.refuse_rights();
    END IF;
    RETURN NULL;
END
$$;

-- A statement's change of a table kept by statement: one row of the trail,
-- the rows before and after as lists. Cheaper than a row each where a save
-- writes many (the stock, its cards, the counters).
CREATE OR REPLACE FUNCTION chemodesk_private.audit_statement()
RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    b jsonb;
    a jsonb;
BEGIN
    IF TG_OP <> 'INSERT' THEN
        SELECT jsonb_agg(to_jsonb(o)) INTO b FROM old_rows o;
    END IF;
    IF TG_OP <> 'DELETE' THEN
        SELECT jsonb_agg(to_jsonb(n)) INTO a FROM new_rows n;
    END IF;
    IF (b IS NULL AND a IS NULL) OR b = a THEN
        RETURN NULL;
    END IF;
    PERFORM chemodesk_private.write_audit(
        TG_ARGV[0] || ' ' || CASE TG_OP WHEN 'INSERT' THEN 'saved'
                                        WHEN 'DELETE' THEN 'deleted' ELSE 'changed' END,
        TG_TABLE_SCHEMA || '.' || TG_TABLE_NAME, b, a);
    RETURN NULL;
END
$$;

DO $$
DECLARE
    r record;
    kept text[][] := ARRAY[
        ['inventory', 'tbinvent', 'stock'],
        ['inventory', 'tbinvstockcard', 'stock card'],
        ['billing', 'tbassessmentnum', 'counter'],
        ['clinical_area', 'tbcancerrequestnum', 'counter'],
        ['clinical_area', 'tbgenericchargeslip', 'counter'],
        ['clinical_area', 'tbpulmorequestnum', 'counter'],
        ['patient_data', 'tbmaster', 'patient'],
        ['patient_data', 'tbhospitalinfo', 'settings'],
        ['clinical_area', 'tbcancer_settings', 'settings'],
        ['hemodialysis', 'tbhemo_settings', 'settings'],
        ['hemodialysis', 'tbkidneysettings', 'settings']];
    i integer;
BEGIN
    FOR r IN
        SELECT n.nspname, c.relname
        FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
        WHERE n.nspname IN ('clinical_area', 'patient_data', 'station', 'build_file', 'billing',
                            'hemodialysis', 'inventory', 'laboratory', 'radiology', 'reports',
                            'password')
          AND c.relkind = 'r'
    LOOP
        EXECUTE format('DROP TRIGGER IF EXISTS chemodesk_bound ON %I.%I', r.nspname, r.relname);
        EXECUTE format('CREATE TRIGGER chemodesk_bound BEFORE INSERT OR UPDATE OR DELETE ON %I.%I '
                       'FOR EACH STATEMENT EXECUTE FUNCTION chemodesk_private.require_bound()',
                       r.nspname, r.relname);
    END LOOP;
    FOR i IN 1 .. array_length(kept, 1) LOOP
        CONTINUE WHEN to_regclass(format('%I.%I', kept[i][1], kept[i][2])) IS NULL;
        EXECUTE format('DROP TRIGGER IF EXISTS chemodesk_audit_insert ON %I.%I',
                       kept[i][1], kept[i][2]);
        EXECUTE format('CREATE TRIGGER chemodesk_audit_insert AFTER INSERT ON %I.%I '
                       'REFERENCING NEW TABLE AS new_rows FOR EACH STATEMENT '
                       'EXECUTE FUNCTION chemodesk_private.audit_statement(%L)',
                       kept[i][1], kept[i][2], kept[i][3]);
        EXECUTE format('DROP TRIGGER IF EXISTS chemodesk_audit_update ON %I.%I',
                       kept[i][1], kept[i][2]);
        EXECUTE format('CREATE TRIGGER chemodesk_audit_update AFTER UPDATE ON %I.%I '
                       'REFERENCING OLD TABLE AS old_rows NEW TABLE AS new_rows '
                       'FOR EACH STATEMENT EXECUTE FUNCTION chemodesk_private.audit_statement(%L)',
                       kept[i][1], kept[i][2], kept[i][3]);
        EXECUTE format('DROP TRIGGER IF EXISTS chemodesk_audit_delete ON %I.%I',
                       kept[i][1], kept[i][2]);
        EXECUTE format('CREATE TRIGGER chemodesk_audit_delete AFTER DELETE ON %I.%I '
                       'REFERENCING OLD TABLE AS old_rows FOR EACH STATEMENT '
                       'EXECUTE FUNCTION chemodesk_private.audit_statement(%L)',
                       kept[i][1], kept[i][2], kept[i][3]);
    END LOOP;
END
$$;

-- No one edits the trail afterwards, not even the owner's maintenance login.
DROP TRIGGER IF EXISTS chemodesk_append_only ON chemodesk_private.audit;
CREATE TRIGGER chemodesk_append_only BEFORE UPDATE OR DELETE ON chemodesk_private.audit
    FOR EACH ROW EXECUTE FUNCTION chemodesk_private.append_only();

DROP TRIGGER IF EXISTS chemodesk_append_only_truncate ON chemodesk_private.audit;
CREATE TRIGGER chemodesk_append_only_truncate BEFORE TRUNCATE ON chemodesk_private.audit
    FOR EACH STATEMENT EXECUTE FUNCTION chemodesk_private.append_only();
