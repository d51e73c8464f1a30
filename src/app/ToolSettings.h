#pragma once

#include <QString>
#include <QStringList>

// What the command-line tools take from the console's settings file DEDAdize.ini.

// Takes "--lang L" (or "--lang=L") out of the arguments and makes the translator speak that
// language: L is a language id (25 Russian, 9 English) or the name of a language file, as in
// DEDAdize_eng.ini or its TITLE name. Without --lang the tool speaks the console's interface
// language. Returns an error text when L names no language; the translator then keeps the
// console's language, so that the error can be told in it.
QString applyToolLanguage(QStringList& args);

// The active scheme of DEDAdize.ini, or the console's default scheme when none is flagged.
QString savedActiveScheme();
