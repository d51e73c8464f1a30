-- Settings of the demo portal that a real one enters itself: the owner's
-- name and contacts, the mail servers of feedback and password recovery with
-- their (made-up) accounts and addresses.
INSERT INTO tev_configs (param_name, param_val) VALUES
    ('EMT_NAME', 'ООО «ТЭВ Процессинг»'),
    ('EMT_CONTACTS', E'тел. +7 (495) 123-45-67\r\nsupport@tev.example'),
    ('FB_SMTP_SERVER', 'smtp.tev.example'),
    ('FB_SMTP_LOGIN', 'portal'),
    ('FB_SMTP_PASSWORD', 'Smtp-Feedback-7'),
    ('FB_SENDER_EMAIL', 'portal@tev.example'),
    ('FB_SENDER_NAME', 'TEV Web'),
    ('FB_RECEIVER_EMAIL', 'admin@tev.example'),
    ('PR_SMTP_SERVER', 'smtp.tev.example'),
    ('PR_SMTP_LOGIN', 'recovery'),
    ('PR_SMTP_PASSWORD', 'Smtp-Recovery-3'),
    ('PR_SENDER_EMAIL', 'portal@tev.example'),
    ('PR_SENDER_NAME', 'TEV Web'),
    ('PR_ORG_SENDER', 'ООО «ТЭВ Процессинг»');
