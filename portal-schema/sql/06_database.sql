-- The database's own rules, set again on every run: who may connect, who
-- may create in public, and how the administrator changes the exchange
-- account's password.

-- Only the portal's roles connect and make temporary tables; another login
-- of the cluster does not reach the portal. (A copy made with CREATE
-- DATABASE ... TEMPLATE does not inherit this: run the installer on it.)
DO $$
BEGIN
    EXECUTE format('REVOKE ALL ON DATABASE %I FROM PUBLIC', current_database());
    EXECUTE format('GRANT CONNECT, TEMPORARY ON DATABASE %I TO tev_connect', current_database());
END
$$;

-- PostgreSQL 15 creates public without CREATE for everyone, but a database
-- upgraded from an older server keeps it: objects planted there would be
-- found before the ones the console means.
REVOKE CREATE ON SCHEMA public FROM PUBLIC;

-- The exchange services' account gets a new password when the console
-- writes their connection files. The console sends a SCRAM verifier, never
-- the password; this function sets it, for an exchange account only: a
-- login member of tev_web_user that is no portal administrator and holds no
-- power over other roles. Superusers and replication roles are out of reach
-- of CREATEROLE anyway.
CREATE OR REPLACE FUNCTION public.tev_set_exchange_password(p_role text, p_verifier text) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    v_role pg_roles%ROWTYPE;
BEGIN
    -- "SCRAM-SHA-256$<iterations>:<salt>$<StoredKey>:<ServerKey>", Base64.
    IF p_verifier IS NULL OR p_verifier !~ '^SCRAM-SHA-256\$[1-9][0-9]{0,9}:[A-Za-z0-9+/]+={0,2}\$[A-Za-z0-9+/]{43}=:[A-Za-z0-9+/]{43}=$' THEN
        RAISE EXCEPTION 'ORA-20001: the exchange account''s password is taken as a SCRAM-SHA-256 verifier only'
            USING ERRCODE = 'invalid_parameter_value';
    END IF;
    SELECT * INTO v_role FROM pg_roles WHERE rolname = p_role;
    IF NOT FOUND
       OR NOT v_role.rolcanlogin
       OR v_role.rolsuper OR v_role.rolcreaterole OR v_role.rolcreatedb OR v_role.rolreplication
       OR v_role.rolbypassrls
       OR NOT EXISTS (SELECT 1 FROM pg_auth_members a
                       WHERE a.member = v_role.oid AND a.roleid = 'tev_web_user'::regrole)
       OR pg_has_role(v_role.oid, 'tev_admin_web', 'MEMBER')
       OR EXISTS (SELECT 1 FROM pg_auth_members a WHERE a.member = v_role.oid AND a.admin_option) THEN
        RAISE EXCEPTION 'ORA-01031: insufficient privileges: "%" is not an exchange account', p_role
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    EXECUTE format('ALTER ROLE %I PASSWORD %L', p_role, p_verifier);
END
$$;
ALTER FUNCTION public.tev_set_exchange_password(text, text) OWNER TO tev_password_keeper;
REVOKE ALL ON FUNCTION public.tev_set_exchange_password(text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.tev_set_exchange_password(text, text) TO tev_user;
