/*
 * Gathers the names each student drew for the vocabulary slots into one table shared by the class,
 * and splits statements into their text and names. The constructor gives each distinct name an
 * index and records its slot, that slot's schema name, whether it equals any schema name ignoring
 * case, and which students drew it. own_ maps each student's slots to those indices.
 */
#include "marking/drawn_names.h"

#include "schema/vocabulary.h"

namespace bsql::marking {

DrawnNames::DrawnNames(const std::vector<StudentWork>& students) {
    const auto& schema = schemaVocabulary();
    for (std::size_t s = 0; s < students.size(); ++s) {
        std::array<int, kVocabularySlots>& own = own_.emplace_back();
        for (int slot = 0; slot < kVocabularySlots; ++slot) {
            const QString& name = students[s].drawnNames[std::size_t(slot)];
            // Set before the blank check, so a blank slot keeps -1.
            own[std::size_t(slot)] = -1;
            if (name.trimmed().isEmpty()) continue;
            int index = find(name);
            if (index < 0) {
                index = int(names_.size());
                names_.push_back(name);
                slots_.push_back(slot);
                schemaNames_.push_back(schema[std::size_t(slot)]);
                real_.push_back(std::any_of(schema.begin(), schema.end(), [&](const QString& r) {
                    return r.compare(name, Qt::CaseInsensitive) == 0;
                }));
                drawers_.emplace_back();
                byHash_[hashOf(name)].push_back(index);
            }
            own[std::size_t(slot)] = index;
            std::vector<int>& who = drawers_[std::size_t(index)];
            // Students are visited in order, so checking only the last entry lists a student once
            // per name, even when several slots hold it.
            if (who.empty() || who.back() != int(s)) who.push_back(int(s));
            // Every prefix ending before a blank is kept as a head unless beginsNameWithBlank
            // rejects it: "Order Line Item" yields "Order" and "Order Line".
            for (qsizetype blank = name.indexOf(QLatin1Char(' ')); blank > 0;
                 blank = name.indexOf(QLatin1Char(' '), blank + 1)) {
                const QStringView head = QStringView(name).left(blank);
                if (!beginsNameWithBlank(head)) heads_[hashOf(head)].push_back(head.toString());
            }
        }
    }
}

std::vector<StatementPiece> statementPieces(const QString& statement) {
    std::vector<StatementPiece> pieces;
    walkPieces(statement, [&](QStringView text, bool isName, QStringView name) {
        pieces.push_back({text.toString(), isName ? name.toString() : QString()});
    });
    return pieces;
}

QStringList statementNames(const QString& statement) {
    QStringList names;
    walkStatement(
        statement,
        [&](QStringView name) {
            if (!name.isEmpty()) names << name.toString();
        },
        [](QStringView) {});
    return names;
}

// A name with a blank is bracketed, so "Order Line" becomes "[Order Line]"; any other name is
// returned unchanged.
QString writtenName(const QString& name) {
    return name.contains(QLatin1Char(' ')) ? QLatin1Char('[') + name + QLatin1Char(']') : name;
}

}  // namespace bsql::marking
