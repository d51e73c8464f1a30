-- One PostgreSQL schema per portal scheme, owned by the role of the same
-- name. Everything below is created as that owner, so tables, views and the
-- package belong to it and the package runs with its rights. A scheme that
-- exists keeps its tables and rows; its views and package are built anew.

CREATE SCHEMA IF NOT EXISTS __SCHEME__ AUTHORIZATION __SCHEME__;
REVOKE ALL ON SCHEMA __SCHEME__ FROM PUBLIC;

SET LOCAL ROLE __SCHEME__;
SET LOCAL search_path = __SCHEME__, pg_temp;
-- Backslashes in literals are literal: portal texts keep their "\u" escapes.
SET LOCAL standard_conforming_strings = on;

-- The package's views (v_*) and routines (tev_utils__*, tev_priv_*) of an
-- earlier install go, each kind in one statement so that they may depend on
-- each other. Anything else in the scheme stays; an object of someone else's
-- that depends on them stops the install with the server's error.
DO $$
DECLARE
    v_list text;
BEGIN
    SELECT string_agg(format('%I', c.relname), ', ') INTO v_list
      FROM pg_class c
     WHERE c.relnamespace = '__SCHEME__'::regnamespace AND c.relkind = 'v' AND c.relname LIKE 'v\_%';
    IF v_list IS NOT NULL THEN
        EXECUTE 'DROP VIEW ' || v_list;
    END IF;
    SELECT string_agg(p.oid::regprocedure::text, ', ') INTO v_list
      FROM pg_proc p
     WHERE p.pronamespace = '__SCHEME__'::regnamespace
       AND (p.proname LIKE 'tev\_utils\_\_%' OR p.proname LIKE 'tev\_priv\_%');
    IF v_list IS NOT NULL THEN
        EXECUTE 'DROP ROUTINE ' || v_list;
    END IF;
END
$$;
