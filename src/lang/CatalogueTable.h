#pragma once

namespace lang {

// One entry of the message catalogue: its key and its Russian default text.
struct CatalogueEntry
{
    const char* key;
    const char* defaultText; // UTF-8
};

// Every entry in catalogue order; rstrClient and vrstrEditTranslation serve two entries each.
extern const CatalogueEntry kCatalogue[];
extern const int kCatalogueSize;

// The console's own texts, outside the catalogue: window texts and messages of this console that
// the catalogue has no entry for, each under a key with this prefix and with its Russian default.
// A language file translates them in WORDS like any catalogue key.
inline constexpr char kProjectKeyPrefix[] = "tevstr";
extern const CatalogueEntry kProjectTexts[];
extern const int kProjectTextsSize;

} // namespace lang
