#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "brenvals_core_export.h"
#include "common/name_lists.h"
#include "common/random.h"

namespace bsql {

// Caption for one label of the schema diagram: box 1..4 (company, salary, person, tax area),
// index 0 for the box header and 1.. for its columns.
struct BRENVALS_CORE_EXPORT DiagramCaption {
    int box = 0;
    int index = 0;
    QString caption;
    bool operator==(const DiagramCaption&) const = default;
};

// Draws new names into displayNames slots 0..15 (reseeding the generator first), then applies
// them. Returns the diagram captions that the exercise window shows.
BRENVALS_CORE_EXPORT std::vector<DiagramCaption> drawVocabulary(NameList& displayNames,
                                                                NameList& schemaNames,
                                                                RandomSource& random);

// Fills schemaNames 0..15 and displayNames 16..83 and returns the captions (" " + drawn name).
BRENVALS_CORE_EXPORT std::vector<DiagramCaption> applyVocabulary(NameList& displayNames,
                                                                 NameList& schemaNames);

// The 67 SQL words into slots 16..82 and a single blank into slot 83.
BRENVALS_CORE_EXPORT void loadKeywords(NameList& displayNames);

// The database's own names of the 16 vocabulary slots.
BRENVALS_CORE_EXPORT const std::array<QString, kVocabularySlots>& schemaVocabulary();

}  // namespace bsql
