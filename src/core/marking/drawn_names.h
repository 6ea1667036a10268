#pragma once

// How the evidence of shared work reads a statement: piece by piece, and its names whole, as
// the translation reads drawn names. For marking/shared_work.cpp alone.
#include <QString>
#include <QStringView>
#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

#include "common/name_lists.h"
#include "marking/shared_work.h"

namespace bsql::marking {

inline bool isNameCharacter(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Walks a statement piece by piece: piece(text, isName, name) for each identifier (a word, or
// what brackets enclose: text is the piece as written, name without the brackets) and for
// everything else, quoted texts whole. The texts are views into statement.
template <typename Piece>
void walkPieces(QStringView statement, Piece piece) {
    const qsizetype n = statement.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = statement[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype end = i + 1;
            while (end < n && statement[end] != c) ++end;
            end = std::min(end + 1, n);
            piece(statement.mid(i, end - i), false, QStringView());
            i = end;
        } else if (c == QLatin1Char('[')) {
            const qsizetype close = statement.indexOf(QLatin1Char(']'), i + 1);
            const qsizetype end = close < 0 ? n : close;
            const qsizetype after = close < 0 ? n : close + 1;
            piece(statement.mid(i, after - i), true, statement.mid(i + 1, end - i - 1).trimmed());
            i = after;
        } else if (isNameCharacter(c)) {
            qsizetype end = i + 1;
            while (end < n && isNameCharacter(statement[end])) ++end;
            piece(statement.mid(i, end - i), true, statement.mid(i, end - i));
            i = end;
        } else {
            piece(statement.mid(i, 1), false, QStringView());
            ++i;
        }
    }
}

// Walks a statement: calls name(text) for each identifier and other(text) for everything else.
template <typename Name, typename Other>
void walkStatement(QStringView statement, Name name, Other other) {
    walkPieces(statement, [&](QStringView text, bool isName, QStringView identifier) {
        if (isName)
            name(identifier);
        else
            other(text);
    });
}

// Every name the class drew, each once, compared without regard to case. Looking a word up
// makes no copy of it: a class's statements are mostly words no one drew.
class DrawnNames {
public:
    explicit DrawnNames(const std::vector<StudentWork>& students);

    // The name's index, or -1 when no one drew it.
    int find(QStringView word) const { return find(word, hashOf(word)); }
    int find(QStringView word, std::size_t hash) const {
        const auto found = byHash_.find(hash);
        if (found == byHash_.end()) return -1;
        for (const int index : found->second)
            if (word.compare(names_[std::size_t(index)], Qt::CaseInsensitive) == 0) return index;
        return -1;
    }
    bool drew(int student, int index) const {
        const auto& own = own_[std::size_t(student)];
        return std::find(own.begin(), own.end(), index) != own.end();
    }
    const std::vector<int>& drawers(int index) const { return drawers_[std::size_t(index)]; }
    bool real(int index) const { return real_[std::size_t(index)]; }
    const QString& schemaName(int index) const { return schemaNames_[std::size_t(index)]; }
    int slot(int index) const { return slots_[std::size_t(index)]; }
    // Whether some drawn name goes on after these words with a blank ("Annual" of "Annual
    // incomeIncome").
    bool beginsNameWithBlank(QStringView words) const {
        return beginsNameWithBlank(words, hashOf(words));
    }
    bool beginsNameWithBlank(QStringView words, std::size_t hash) const {
        if (heads_.empty()) return false;
        const auto found = heads_.find(hash);
        if (found == heads_.end()) return false;
        return std::any_of(found->second.begin(), found->second.end(), [&](const QString& head) {
            return words.compare(head, Qt::CaseInsensitive) == 0;
        });
    }

    static std::size_t hashOf(QStringView word) {
        std::size_t hash = 1469598103934665603ULL;
        for (const QChar c : word) hash = (hash ^ c.toUpper().unicode()) * 1099511628211ULL;
        return hash;
    }

private:
    std::vector<QString> names_;
    std::vector<int> slots_;
    std::vector<QString> schemaNames_;
    std::vector<bool> real_;
    std::vector<std::vector<int>> drawers_;
    std::vector<std::array<int, kVocabularySlots>> own_;
    std::unordered_map<std::size_t, std::vector<int>> byHash_;
    std::unordered_map<std::size_t, std::vector<QString>> heads_;
};

// Reads a statement's names whole, as the translation reads drawn names: what brackets enclose,
// a word, or words that begin a drawn name with a blank together with the word after the blank,
// so that the end of "Annual incomeIncome" is never read alone as IncomeIncome, whether or not
// anyone drew the whole. Calls name(text, identifier, index) for each (the piece as written,
// the name without brackets, the drawn name's index or -1) and other(text) for everything
// else; the texts are views into statement.
template <typename Name, typename Other>
void readNames(QStringView statement, const DrawnNames& drawn, Name name, Other other) {
    QStringView pending;       // words that may go on after a blank as one name
    QStringView blank;         // the blanks after them
    bool runOfBlanks = false;  // pending holds more than one blank in a row
    QString single;            // pending with its runs of blanks made one
    auto spoken = [&](QStringView words) {
        if (!runOfBlanks) return words;
        single = words.toString().simplified();
        return QStringView(single);
    };
    auto flush = [&] {
        if (!pending.isEmpty()) {
            const QStringView whole = spoken(pending);
            name(pending, whole, drawn.find(whole));
        }
        if (!blank.isEmpty()) other(blank);
        pending = blank = QStringView();
        runOfBlanks = false;
    };
    walkPieces(statement, [&](QStringView text, bool isName, QStringView identifier) {
        const bool word = isName && text.front() != QLatin1Char('[');
        if (word && !blank.isEmpty()) {
            pending = QStringView(pending.data(), text.data() + text.size());
            runOfBlanks = runOfBlanks || blank.size() > 1;
            blank = QStringView();
        } else if (word) {
            flush();
            pending = text;
        } else if (!pending.isEmpty() && text == u" ") {
            blank = blank.isEmpty() ? text : QStringView(blank.data(), text.data() + 1);
            return;
        }
        if (word) {
            const QStringView whole = spoken(pending);
            const std::size_t hash = DrawnNames::hashOf(whole);
            if (!drawn.beginsNameWithBlank(whole, hash)) {
                name(pending, whole, drawn.find(whole, hash));
                pending = QStringView();
                runOfBlanks = false;
            }
            return;
        }
        flush();
        if (isName)
            name(text, identifier, drawn.find(identifier));
        else
            other(text);
    });
    flush();
}

}  // namespace bsql::marking
