-- Accounts of the portal. Roles belong to the cluster, not to the database:
-- a role that exists keeps its password and attributes, with the few
-- exceptions below that close a hole an earlier install left open.
--
-- The installer's session gives:
--   tev_install.owners     the owners of the schemes being installed ("tev,web2")
--   tev_install.demo       "1": an account created now gets the demo password, its own name
--   tev_install_passwords  the verifiers of the passwords given to the installer
--   tev_install_report     lines printed when the install is done

DO $$
DECLARE
    v_owners constant text[] := string_to_array(current_setting('tev_install.owners'), ',');
    v_demo constant boolean := current_setting('tev_install.demo') = '1';
    -- console accounts and the account of the exchange services
    v_accounts constant text[] := ARRAY['tev_user', 'tev_operator', 'tev_manager', 'tevwebexportlogin'];
    v_groups constant text[] := ARRAY[
        -- roles the coupons archive looks for among the connections
        'tev_admin_web', 'tev_web_user',
        -- every portal role holds it, as every Oracle user holds CONNECT: the
        -- database lets only its members connect
        'tev_connect',
        -- owns the compatibility view of the connections, which must see
        -- every connection of the database
        'tev_dictionary'];
    v_name text;
    v_verifier text;
    v_role pg_authid%ROWTYPE;
    r record;
BEGIN
    -- Scheme owners own every object of their scheme and run its package;
    -- nobody signs in as one, on any installation.
    FOREACH v_name IN ARRAY v_owners LOOP
        IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = v_name) THEN
            EXECUTE format('CREATE ROLE %I NOLOGIN', v_name);
        END IF;
    END LOOP;
    FOR v_role IN SELECT * FROM pg_authid
                  WHERE rolname IN ('tev', 'web2') AND (rolcanlogin OR rolpassword IS NOT NULL) LOOP
        EXECUTE format('ALTER ROLE %I NOLOGIN PASSWORD NULL', v_role.rolname);
        INSERT INTO tev_install_report (line)
        VALUES (format('%s: scheme owner, can no longer sign in', v_role.rolname));
    END LOOP;

    FOREACH v_name IN ARRAY v_groups LOOP
        IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = v_name) THEN
            EXECUTE format('CREATE ROLE %I NOLOGIN', v_name);
        END IF;
    END LOOP;

    FOREACH v_name IN ARRAY v_accounts LOOP
        v_verifier := (SELECT p.verifier FROM tev_install_passwords p WHERE p.role = v_name);
        SELECT * INTO v_role FROM pg_authid WHERE rolname = v_name;
        IF NOT FOUND THEN
            IF v_verifier IS NOT NULL THEN
                EXECUTE format('CREATE ROLE %I LOGIN PASSWORD %L', v_name, v_verifier);
            ELSIF v_demo THEN
                EXECUTE format('CREATE ROLE %I LOGIN PASSWORD %L', v_name, v_name);
            ELSE
                EXECUTE format('CREATE ROLE %I LOGIN', v_name);
                INSERT INTO tev_install_report (line)
                VALUES (format('%s: created without a password; nobody signs in as %s until one is set '
                               '(--passwords FILE, or ALTER ROLE as a superuser)', v_name, v_name));
            END IF;
        ELSE
            IF v_verifier IS NOT NULL THEN
                EXECUTE format('ALTER ROLE %I PASSWORD %L', v_name, v_verifier);
            END IF;
            -- Earlier installs let the administrator change passwords itself.
            IF v_role.rolcreaterole THEN
                EXECUTE format('ALTER ROLE %I NOCREATEROLE', v_name);
                INSERT INTO tev_install_report (line)
                VALUES (format('%s: CREATEROLE taken away (the exchange password goes through '
                               'tev_set_exchange_password now)', v_name));
            END IF;
        END IF;
        IF v_verifier IS NOT NULL THEN
            INSERT INTO tev_install_report (line)
            VALUES (format('%s: password set from the passwords file', v_name));
        END IF;
        -- The values the console binds to its calls include web-login,
        -- manager and mail passwords: the server never writes them to its log,
        -- whatever log_statement says. Only a superuser can set the first
        -- back; the second (values in error reports, 0 unless the server's
        -- configuration says otherwise) is any user's.
        EXECUTE format('ALTER ROLE %I SET log_parameter_max_length = 0', v_name);
        EXECUTE format('ALTER ROLE %I SET log_parameter_max_length_on_error = 0', v_name);
    END LOOP;

    -- Changes the exchange account's password for the administrator, through
    -- the one function it owns (06_database.sql). PostgreSQL 15 lets only a
    -- role with CREATEROLE change another role's password: this role has it,
    -- cannot sign in, and nobody may act as it.
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'tev_password_keeper') THEN
        CREATE ROLE tev_password_keeper;
    END IF;
    ALTER ROLE tev_password_keeper NOLOGIN NOSUPERUSER NOCREATEDB CREATEROLE NOREPLICATION NOBYPASSRLS
        NOINHERIT PASSWORD NULL;
    FOR r IN SELECT m.rolname FROM pg_auth_members a JOIN pg_roles m ON m.oid = a.member
             WHERE a.roleid = 'tev_password_keeper'::regrole LOOP
        EXECUTE format('REVOKE tev_password_keeper FROM %I', r.rolname);
        INSERT INTO tev_install_report (line)
        VALUES (format('%s: no longer a member of tev_password_keeper', r.rolname));
    END LOOP;
    IF current_setting('server_version_num')::integer >= 160000 THEN
        -- From PostgreSQL 16 on, CREATEROLE reaches only the roles it administers.
        EXECUTE 'GRANT tevwebexportlogin TO tev_password_keeper WITH ADMIN TRUE, INHERIT FALSE, SET FALSE';
    END IF;

    -- Console accounts are portal administrators, the exchange account is a
    -- web user; sessions holding these roles block the coupons archive.
    GRANT tev_admin_web TO tev_user, tev_operator, tev_manager;
    GRANT tev_web_user TO tevwebexportlogin;
    GRANT tev_connect TO tev_user, tev_operator, tev_manager, tevwebexportlogin;
    FOREACH v_name IN ARRAY v_owners LOOP
        EXECUTE format('GRANT tev_connect TO %I', v_name);
    END LOOP;
    GRANT pg_read_all_stats TO tev_dictionary;
END
$$;
