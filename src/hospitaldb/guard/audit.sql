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
        RAISE EXCEPTION USING
            MESSAGE = 'You don''t have enough rights to perform this operation.',
            ERRCODE = 'CDR01';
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
        RAISE EXCEPTION USING
            MESSAGE = 'You don''t have enough rights to perform this operation.',
            ERRCODE = 'CDR01';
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

-- No one edits the trail afterwards, not even the owner's maintenance login.
DROP TRIGGER IF EXISTS chemodesk_append_only ON chemodesk_private.audit;
CREATE TRIGGER chemodesk_append_only BEFORE UPDATE OR DELETE ON chemodesk_private.audit
    FOR EACH ROW EXECUTE FUNCTION chemodesk_private.append_only();

DROP TRIGGER IF EXISTS chemodesk_append_only_truncate ON chemodesk_private.audit;
CREATE TRIGGER chemodesk_append_only_truncate BEFORE TRUNCATE ON chemodesk_private.audit
    FOR EACH STATEMENT EXECUTE FUNCTION chemodesk_private.append_only();
