-- Rights: the screens' own checks, made again by the server where the write
-- lands. A write of a login that is not the owner's needs the bound
-- employee's right; the server's refusal carries the text a screen shows.

-- The employees' rights are changed by those with the maintenance right.
CREATE OR REPLACE FUNCTION chemodesk_private.guard_rights()
RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF chemodesk_private.enforced() AND NOT chemodesk_private.has_right('isMaintenance') THEN
        PERFORM chemodesk_private.refuse_rights();
    END IF;
    RETURN coalesce(NEW, OLD);
END
$$;

-- Charges: posted with the posting or the receivable right, cancelled with
-- the cancelling right, marked receivable with the receivable right, never
-- deleted.
CREATE OR REPLACE FUNCTION chemodesk_private.guard_charges()
RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF NOT chemodesk_private.enforced() THEN
        RETURN coalesce(NEW, OLD);
    END IF;
    IF TG_OP = 'DELETE' THEN
        PERFORM chemodesk_private.refuse_rights();
    END IF;
    IF TG_OP = 'INSERT' THEN
        IF coalesce(NEW.isreceivable, 0) = 1 THEN
            IF NOT chemodesk_private.has_right('isReceivableEntry') THEN
                PERFORM chemodesk_private.refuse_rights();
            END IF;
        ELSIF NOT (chemodesk_private.has_right('isPostCharge')
                   OR chemodesk_private.has_right('isReceivableEntry')) THEN
            PERFORM chemodesk_private.refuse_rights();
        END IF;
        RETURN NEW;
    END IF;
    -- What was charged stays as it was posted, and a cancellation is final.
    IF (NEW.hospnum, NEW.idnum, NEW.itemid, NEW.amount, NEW.quantity, NEW.revenueid,
        NEW.chargeslip, NEW.transdate)
       IS DISTINCT FROM (OLD.hospnum, OLD.idnum, OLD.itemid, OLD.amount, OLD.quantity,
                         OLD.revenueid, OLD.chargeslip, OLD.transdate)
       OR (upper(coalesce(OLD.requeststatus, '')) = 'C'
           AND upper(coalesce(NEW.requeststatus, '')) <> 'C') THEN
        RAISE EXCEPTION USING
            MESSAGE = 'A saved charge cannot be changed, and a cancelled one stays cancelled.',
            ERRCODE = 'CDR01';
    END IF;
    IF upper(coalesce(NEW.requeststatus, '')) = 'C'
       AND upper(coalesce(OLD.requeststatus, '')) <> 'C'
       AND NOT chemodesk_private.has_right('isCancelCharges') THEN
        PERFORM chemodesk_private.refuse_rights();
    END IF;
    IF coalesce(NEW.isreceivable, 0) <> coalesce(OLD.isreceivable, 0)
       AND NOT chemodesk_private.has_right('isReceivableEntry') THEN
        PERFORM chemodesk_private.refuse_rights();
    END IF;
    RETURN NEW;
END
$$;

-- Requests: a pharmacy request needs the pharmacy right, any other the
-- supply room's; a change needs the right of the row as it was and as it
-- becomes, so that relabelling a request cannot reach another room's.
CREATE OR REPLACE FUNCTION chemodesk_private.request_right(p_type text)
RETURNS text
LANGUAGE sql IMMUTABLE
AS $$
SELECT CASE WHEN upper(coalesce(p_type, '')) = 'PH' THEN 'isPHRequest' ELSE 'isCSRReqeust' END
$$;

CREATE OR REPLACE FUNCTION chemodesk_private.guard_requests()
RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF NOT chemodesk_private.enforced() THEN
        RETURN coalesce(NEW, OLD);
    END IF;
    IF (TG_OP <> 'DELETE'
        AND NOT chemodesk_private.has_right(chemodesk_private.request_right(NEW.requesttype)))
       OR (TG_OP <> 'INSERT'
           AND NOT chemodesk_private.has_right(chemodesk_private.request_right(OLD.requesttype)))
    THEN
        PERFORM chemodesk_private.refuse_rights();
    END IF;
    RETURN coalesce(NEW, OLD);
END
$$;

-- Assessments are written by those with the cash assessment right; the
-- status screen, under Maintenance, may also remark and revoke them.
CREATE OR REPLACE FUNCTION chemodesk_private.guard_assessments()
RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF chemodesk_private.enforced() AND NOT chemodesk_private.has_right('isCashAssessment')
       AND (TG_OP = 'INSERT' OR NOT chemodesk_private.has_right('isMaintenance')) THEN
        PERFORM chemodesk_private.refuse_rights();
    END IF;
    RETURN coalesce(NEW, OLD);
END
$$;

-- The hospital's numbers (charge slips, assessments, requests) are drawn here
-- by a bound session, one statement each: a workstation may not write a
-- counter, so none can be set back to hand out a number again.
CREATE OR REPLACE FUNCTION public.chemodesk_draw_number(p_counter text)
RETURNS bigint
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    drawn bigint;
BEGIN
    IF chemodesk_private.enforced()
       AND (SELECT employee_id FROM chemodesk_private.bound()) IS NULL THEN
        PERFORM chemodesk_private.refuse_rights();
    END IF;
    CASE p_counter
        WHEN 'charge slip' THEN
            UPDATE clinical_area.tbgenericchargeslip SET chargeslip = chargeslip + 1
            RETURNING chargeslip - 1 INTO STRICT drawn;
        WHEN 'assessment' THEN
            UPDATE billing.tbassessmentnum SET assessmentnum = assessmentnum + 1
            RETURNING assessmentnum - 1 INTO STRICT drawn;
        WHEN 'request' THEN
            UPDATE clinical_area.tbcancerrequestnum SET requestnum = requestnum + 1
            RETURNING requestnum - 1 INTO STRICT drawn;
        ELSE
            RAISE EXCEPTION USING MESSAGE = 'There is no counter ' || coalesce(p_counter, '')
                                            || '.', ERRCODE = 'CDR01';
    END CASE;
    RETURN drawn;
END
$$;

-- Stock moves only with its card: a workstation writes issues and their
-- cancellations (never receipts or opening balances), with the right to
-- post, and a balance changes by exactly the cards not yet counted in it.
CREATE OR REPLACE FUNCTION chemodesk_private.guard_stock_cards()
RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF NOT chemodesk_private.enforced() THEN
        RETURN NEW;
    END IF;
    IF upper(coalesce(NEW.transtype, '')) NOT IN ('I', 'C')
       OR NOT (chemodesk_private.has_right('isPostCharge')
               OR chemodesk_private.has_right('isReceivableEntry')
               OR chemodesk_private.has_right('isCancelCharges')) THEN
        PERFORM chemodesk_private.refuse_rights();
    END IF;
    RETURN NEW;
END
$$;

CREATE OR REPLACE FUNCTION chemodesk_private.guard_stock()
RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    pending double precision;
BEGIN
    IF NOT chemodesk_private.enforced() OR NEW.onhand IS NOT DISTINCT FROM OLD.onhand THEN
        RETURN NEW;
    END IF;
    SELECT coalesce(sum(coalesce(c.quantityin, 0) - coalesce(c.quantityout, 0)), 0) INTO pending
    FROM inventory.tbinvstockcard c
    WHERE c.itemid = NEW.itemid AND c.locationid = NEW.locationid AND c.balancepending = 1;
    IF abs((coalesce(NEW.onhand, 0) - coalesce(OLD.onhand, 0)) - pending) > 0.0000001 THEN
        RAISE EXCEPTION USING
            MESSAGE = 'A stock balance changes only with its stock card.',
            ERRCODE = 'CDR01';
    END IF;
    RETURN NEW;
END
$$;

DROP TRIGGER IF EXISTS chemodesk_guard ON inventory.tbinvstockcard;
CREATE TRIGGER chemodesk_guard BEFORE INSERT ON inventory.tbinvstockcard
    FOR EACH ROW EXECUTE FUNCTION chemodesk_private.guard_stock_cards();

DROP TRIGGER IF EXISTS chemodesk_guard ON inventory.tbinvent;
CREATE TRIGGER chemodesk_guard BEFORE UPDATE ON inventory.tbinvent
    FOR EACH ROW EXECUTE FUNCTION chemodesk_private.guard_stock();

DROP TRIGGER IF EXISTS chemodesk_guard ON clinical_area.tbcancercharges;
CREATE TRIGGER chemodesk_guard BEFORE INSERT OR UPDATE OR DELETE
    ON clinical_area.tbcancercharges
    FOR EACH ROW EXECUTE FUNCTION chemodesk_private.guard_charges();

DROP TRIGGER IF EXISTS chemodesk_guard ON clinical_area.tbcancerusersetting;
CREATE TRIGGER chemodesk_guard BEFORE INSERT OR UPDATE OR DELETE
    ON clinical_area.tbcancerusersetting
    FOR EACH ROW EXECUTE FUNCTION chemodesk_private.guard_rights();

DROP TRIGGER IF EXISTS chemodesk_guard ON clinical_area.tbcancerrequest;
CREATE TRIGGER chemodesk_guard BEFORE INSERT OR UPDATE OR DELETE
    ON clinical_area.tbcancerrequest
    FOR EACH ROW EXECUTE FUNCTION chemodesk_private.guard_requests();

DROP TRIGGER IF EXISTS chemodesk_guard ON billing.tbcashassessment;
CREATE TRIGGER chemodesk_guard BEFORE INSERT OR UPDATE OR DELETE
    ON billing.tbcashassessment
    FOR EACH ROW EXECUTE FUNCTION chemodesk_private.guard_assessments();
