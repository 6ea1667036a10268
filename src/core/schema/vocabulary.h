#pragma once

#include <QString>
#include <vector>

#include "common/names.h"
#include "common/random.h"

namespace bsql {

// Caption for one label of the schema diagram: box 1..4 (company, salary, person, tax area),
// index 0 for the box header and 1.. for its columns.
struct DiagramCaption {
    int box = 0;
    int index = 0;
    QString caption;
    bool operator==(const DiagramCaption&) const = default;
};

// Draws new names into DisplayNames slots 0..15 (reseeding the generator first), then applies
// them. Returns the diagram captions that the exercise window shows.
std::vector<DiagramCaption> DrawVocabulary(NameList& DisplayNames, NameList& SchemaNames,
                                           RandomSource& random);

// Fills SchemaNames 0..15 and DisplayNames 16..83 and returns the captions (" " + drawn name).
std::vector<DiagramCaption> ApplyVocabulary(NameList& DisplayNames, NameList& SchemaNames);

// The 67 SQL words into slots 16..82 and a single blank into slot 83.
void LoadKeywords(NameList& DisplayNames);

// The database's own names of the 16 vocabulary slots.
const std::array<QString, kVocabularySlots>& schemaVocabulary();

}  // namespace bsql
