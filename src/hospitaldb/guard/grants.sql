-- Ownership and grants, last: they cover whatever tables the schema steps
-- have made by now. The hospital's schemas are the eleven databases of its
-- server, one schema each.

-- Everything the steps made (as whoever ran them) passes to the owner; the
-- functions of the citext extension stay the extension's.
DO $$
DECLARE
    schemas text[] := ARRAY['clinical_area', 'patient_data', 'station', 'build_file', 'billing',
                            'hemodialysis', 'inventory', 'laboratory', 'radiology', 'reports',
                            'password', 'chemodesk_private'];
    r record;
BEGIN
    FOR r IN SELECT nspname FROM pg_namespace WHERE nspname = ANY (schemas) LOOP
        EXECUTE format('ALTER SCHEMA %I OWNER TO chemodesk_owner', r.nspname);
    END LOOP;
    FOR r IN
        SELECT n.nspname, c.relname
        FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
        WHERE (n.nspname = ANY (schemas) OR (n.nspname = 'public' AND c.relname = 'chemodesk_meta'))
          AND c.relkind IN ('r', 'v', 'p')
          AND c.relowner <> 'chemodesk_owner'::regrole
    LOOP
        EXECUTE format('ALTER TABLE %I.%I OWNER TO chemodesk_owner', r.nspname, r.relname);
    END LOOP;
    FOR r IN
        SELECT p.oid::regprocedure AS f
        FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
        WHERE (n.nspname = ANY (schemas) OR n.nspname = 'public')
          AND p.proowner <> 'chemodesk_owner'::regrole
          AND NOT EXISTS (SELECT 1 FROM pg_depend d
                          WHERE d.classid = 'pg_proc'::regclass AND d.objid = p.oid
                            AND d.deptype = 'e')
    LOOP
        EXECUTE format('ALTER FUNCTION %s OWNER TO chemodesk_owner', r.f);
    END LOOP;
END
$$;

-- The screens read and write the hospital's tables, and so do the tables
-- later steps add.
GRANT USAGE ON SCHEMA public, clinical_area, patient_data, station, build_file, billing,
    hemodialysis, inventory, laboratory, radiology, reports, password
    TO chemodesk_workstation;
GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA clinical_area, patient_data,
    station, build_file, billing, hemodialysis, inventory, laboratory, radiology, reports,
    password
    TO chemodesk_workstation;
GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA clinical_area, patient_data, station,
    build_file, billing, hemodialysis, inventory, laboratory, radiology, reports, password
    TO chemodesk_workstation;
ALTER DEFAULT PRIVILEGES FOR ROLE chemodesk_owner IN SCHEMA clinical_area, patient_data,
    station, build_file, billing, hemodialysis, inventory, laboratory, radiology, reports,
    password
    GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO chemodesk_workstation;
ALTER DEFAULT PRIVILEGES FOR ROLE chemodesk_owner IN SCHEMA clinical_area, patient_data,
    station, build_file, billing, hemodialysis, inventory, laboratory, radiology, reports,
    password
    GRANT USAGE, SELECT ON SEQUENCES TO chemodesk_workstation;

-- No screen deletes a charge or changes what it charged: a cancellation
-- keeps the line with its status, and marking a line receivable is the only
-- other change. Without a table-wide UPDATE, a workstation cannot take the
-- charges' table lock that would stall every ward either.
REVOKE UPDATE, DELETE, TRUNCATE ON clinical_area.tbcancercharges FROM chemodesk_workstation;
GRANT UPDATE (requeststatus, canceldate, cancelledby, cancelreason, isreceivable)
    ON clinical_area.tbcancercharges TO chemodesk_workstation;

-- The counters are drawn through chemodesk_draw_number alone; the stock
-- cards are only added to, their pending mark cleared once counted; the
-- balances change with the cards (rights.sql).
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON clinical_area.tbgenericchargeslip,
    billing.tbassessmentnum, clinical_area.tbcancerrequestnum FROM chemodesk_workstation;
REVOKE UPDATE, DELETE, TRUNCATE ON inventory.tbinvstockcard FROM chemodesk_workstation;
DO $$
BEGIN
    -- A database of an older schema has no pending mark yet.
    IF EXISTS (SELECT 1 FROM information_schema.columns
               WHERE table_schema = 'inventory' AND table_name = 'tbinvstockcard'
                 AND column_name = 'balancepending') THEN
        GRANT UPDATE (balancepending) ON inventory.tbinvstockcard TO chemodesk_workstation;
    END IF;
END
$$;
REVOKE INSERT, DELETE, TRUNCATE ON inventory.tbinvent FROM chemodesk_workstation;

-- The hospital's settings (the out-patient password among them) are read by
-- the screens and set by the IT alone.
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON patient_data.tbhospitalinfo FROM chemodesk_workstation;

-- The employees are read through their view alone (password.sql).
REVOKE ALL ON password.tbpasswordmaster FROM chemodesk_workstation;
GRANT SELECT ON password.tbpasswordmaster TO chemodesk_workstation;

-- The clock and the schema's version are read by every workstation and set by
-- the IT alone.
REVOKE ALL ON public.chemodesk_meta FROM PUBLIC, chemodesk_workstation;
GRANT SELECT ON public.chemodesk_meta TO chemodesk_workstation;

REVOKE ALL ON ALL TABLES IN SCHEMA chemodesk_private FROM PUBLIC, chemodesk_workstation;

-- The guard's doors, and only those, are open to workstations.
DO $$
DECLARE
    f text;
BEGIN
    FOREACH f IN ARRAY ARRAY[
        'public.chemodesk_sign_in_attempt(text, text)',
        'public.chemodesk_sign_in(bigint, text, text)',
        'public.chemodesk_resume(text, text)',
        'public.chemodesk_keep_alive()',
        'public.chemodesk_sign_out()',
        'public.chemodesk_check_access_attempt(text)',
        'public.chemodesk_check_access(bigint, text, text)',
        'public.chemodesk_unlock(text)',
        'public.chemodesk_draw_number(text)',
        'public.chemodesk_audit_event(text, text)',
        'public.chemodesk_audit_trail(timestamp)']
    LOOP
        EXECUTE format('REVOKE ALL ON FUNCTION %s FROM PUBLIC', f);
        EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO chemodesk_workstation', f);
    END LOOP;
END
$$;
