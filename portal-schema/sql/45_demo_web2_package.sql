-- The demo's second portal has no bonus module, so the console hides its
-- commands there (get_ad_presence looks for get_ad_ranges). Part of the
-- package, not of the data: it runs whenever the demo's web2 is installed.
DROP PROCEDURE tev_utils__get_ad_ranges(integer, refcursor);
DROP PROCEDURE tev_utils__ins_ad_range(integer, integer, numeric, integer, integer);
DROP PROCEDURE tev_utils__upd_ad_range(text, integer, integer, numeric, integer);
DROP PROCEDURE tev_utils__del_ad_range(text);
