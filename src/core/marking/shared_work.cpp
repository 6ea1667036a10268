#include "marking/shared_work.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <map>

#include "marking/class_results.h"
#include "questions/question_bank.h"
#include "schema/vocabulary.h"

namespace bsql::marking {

namespace {

bool isNameCharacter(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Walks a statement: calls name(text) for each identifier (a word, or what brackets enclose)
// and other(text) for everything else, quoted texts whole.
template <typename Name, typename Other>
void walkStatement(const QString& statement, Name name, Other other) {
    const qsizetype n = statement.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = statement[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype end = i + 1;
            while (end < n && statement[end] != c) ++end;
            end = std::min(end + 1, n);
            other(statement.mid(i, end - i));
            i = end;
        } else if (c == QLatin1Char('[')) {
            const qsizetype close = statement.indexOf(QLatin1Char(']'), i + 1);
            const qsizetype end = close < 0 ? n : close;
            name(statement.mid(i + 1, end - i - 1).trimmed());
            i = close < 0 ? n : close + 1;
        } else if (isNameCharacter(c)) {
            qsizetype end = i + 1;
            while (end < n && isNameCharacter(statement[end])) ++end;
            name(statement.mid(i, end - i));
            i = end;
        } else {
            other(QString(c));
            ++i;
        }
    }
}

QString key(const QString& name) {
    return name.toUpper();
}

bool isRight(const PositionMark& mark) {
    return mark.points > 0 && mark.scored == mark.points;
}

int groupOf(int bankIndex) {
    return bankIndex < 0 ? -1 : bankIndex / kGroupSize;
}

// A student's answer of a question group, or -1.
int positionInGroup(const StudentWork& student, int group) {
    for (std::size_t p = 0; p < student.marks.size(); ++p)
        if (groupOf(student.marks[p].bankIndex) == group) return int(p);
    return -1;
}

// The statement as executed, for comparing: every name any of the class drew in the database's
// own name and in capitals, blanks run together. An answer pasted with a classmate's names then
// reads as that classmate's.
QString comparable(const QString& executed, const QHash<QString, QString>& schemaNameOf) {
    QString out;
    out.reserve(executed.size());
    walkStatement(
        executed,
        [&](const QString& name) {
            const QString upper = key(name);
            out += schemaNameOf.value(upper, upper).toUpper();
        },
        [&](const QString& other) {
            if (other.size() == 1 && other[0].isSpace()) {
                if (!out.endsWith(QLatin1Char(' '))) out += QLatin1Char(' ');
            } else {
                out += other;
            }
        });
    return out.trimmed();
}

quint64 pairKey(int a, int b) {
    return (quint64(quint32(std::min(a, b))) << 32) | quint32(std::max(a, b));
}

QString joinedNames(const QStringList& names) {
    QStringList written;
    for (const QString& name : names) written << writtenName(name);
    if (written.size() <= 1) return written.value(0);
    const QString last = written.takeLast();
    return written.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

// Built by joining, not by arg(): a student's name may hold a "%1".
QString foreignSentence(const ForeignNames& item, const std::vector<StudentWork>& students) {
    const QString& user = students[std::size_t(item.user)].name;
    const QString& owner = students[std::size_t(item.owner)].name;
    const int most =
        item.drawnBy.empty() ? 1 : *std::max_element(item.drawnBy.begin(), item.drawnBy.end());
    QString sentence = user + QStringLiteral("'s answer ") + QString::number(item.position + 1) +
                       QStringLiteral(" uses ") + joinedNames(item.names) +
                       QStringLiteral(", drawn ");
    if (most <= 1)
        sentence += QStringLiteral("only by ") + owner;
    else
        sentence += QStringLiteral("by ") + owner + QStringLiteral(" and ") +
                    QString::number(most - 1) +
                    (most == 2 ? QStringLiteral(" other") : QStringLiteral(" others"));
    if (item.ownerPosition >= 0)
        sentence += QStringLiteral(", which ") + owner + QStringLiteral("'s own answer ") +
                    QString::number(item.ownerPosition + 1) + QStringLiteral(" holds too");
    QStringList real;
    for (qsizetype i = 0; i < item.names.size(); ++i)
        if (item.realName[std::size_t(i)]) real << item.names[i];
    if (real.size() == 1)
        sentence += QStringLiteral("; ") + writtenName(real[0]) +
                    QStringLiteral(" is also the database's own name");
    else if (real.size() > 1)
        sentence += QStringLiteral("; ") + joinedNames(real) +
                    QStringLiteral(" are also the database's own names");
    return sentence;
}

}  // namespace

QStringList statementNames(const QString& statement) {
    QStringList names;
    walkStatement(
        statement,
        [&](const QString& name) {
            if (!name.isEmpty()) names << name;
        },
        [](const QString&) {});
    return names;
}

QString writtenName(const QString& name) {
    return name.contains(QLatin1Char(' ')) ? QLatin1Char('[') + name + QLatin1Char(']') : name;
}

QStringList SharedPair::foreignNames() const {
    QStringList names;
    QSet<QString> seen;
    for (const ForeignNames& item : foreign)
        for (const QString& name : item.names)
            if (!seen.contains(key(name))) {
                seen.insert(key(name));
                names << name;
            }
    return names;
}

QStringList SharedPair::evidence(const std::vector<StudentWork>& students) const {
    QStringList sentences;
    for (const ForeignNames& item : foreign) sentences << foreignSentence(item, students);
    int alone = 0;
    std::map<int, int> withOthers;  // others -> answers
    for (const SharedWrongAnswer& answer : sharedWrong) {
        if (answer.givers <= 2)
            ++alone;
        else
            ++withOthers[answer.givers - 2];
    }
    if (alone > 0)
        sentences << (alone == 1
                          ? QStringLiteral("1 wrong answer given by these two alone")
                          : QStringLiteral("%1 wrong answers given by these two alone").arg(alone));
    for (const auto& [others, answers] : withOthers)
        sentences << QStringLiteral("%1 wrong %2 given by these two and %3 %4")
                         .arg(answers)
                         .arg(answers == 1 ? QStringLiteral("answer") : QStringLiteral("answers"))
                         .arg(others)
                         .arg(others == 1 ? QStringLiteral("other") : QStringLiteral("others"));
    return sentences;
}

std::vector<int> SharedPair::groups() const {
    std::vector<int> groups;
    for (const ForeignNames& item : foreign) groups.push_back(groupOf(item.bankIndex));
    for (const SharedWrongAnswer& answer : sharedWrong) groups.push_back(groupOf(answer.bankIndex));
    std::sort(groups.begin(), groups.end());
    groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
    return groups;
}

std::vector<SharedPair> findSharedWork(const std::vector<StudentWork>& students) {
    // Who drew each name (in capitals), each student once, in the order of the students.
    QHash<QString, std::vector<int>> drawers;
    QHash<QString, QString> schemaNameOf;
    QSet<QString> realNames;
    const auto& schema = schemaVocabulary();
    for (const QString& name : schema) realNames.insert(key(name));
    for (std::size_t s = 0; s < students.size(); ++s) {
        for (int slot = 0; slot < kVocabularySlots; ++slot) {
            const QString& name = students[s].drawnNames[std::size_t(slot)];
            if (name.trimmed().isEmpty()) continue;
            std::vector<int>& who = drawers[key(name)];
            if (who.empty() || who.back() != int(s)) who.push_back(int(s));
            schemaNameOf.insert(key(name), schema[std::size_t(slot)]);
        }
    }

    QHash<quint64, SharedPair> pairs;
    auto pairOf = [&](int a, int b) -> SharedPair& {
        SharedPair& pair = pairs[pairKey(a, b)];
        pair.first = std::min(a, b);
        pair.second = std::max(a, b);
        return pair;
    };

    // Per student, the names each answer holds, in capitals, for "the owner's answer holds it".
    std::vector<std::vector<QSet<QString>>> answerNames(students.size());
    for (std::size_t s = 0; s < students.size(); ++s)
        for (const PositionMark& mark : students[s].marks) {
            QSet<QString> names;
            for (const QString& name : statementNames(mark.statement)) names.insert(key(name));
            answerNames[s].push_back(std::move(names));
        }

    for (std::size_t s = 0; s < students.size(); ++s) {
        const StudentWork& student = students[s];
        QSet<QString> own;
        for (const QString& name : student.drawnNames) own.insert(key(name));
        for (std::size_t p = 0; p < student.marks.size(); ++p) {
            const PositionMark& mark = student.marks[p];
            // owner -> the names of this answer that owner drew
            std::map<int, ForeignNames> byOwner;
            QSet<QString> seen;
            for (const QString& name : statementNames(mark.statement)) {
                const QString upper = key(name);
                if (own.contains(upper) || seen.contains(upper)) continue;
                seen.insert(upper);
                const auto found = drawers.constFind(upper);
                if (found == drawers.constEnd()) continue;
                std::vector<int> owners;
                for (int other : *found)
                    if (other != int(s)) owners.push_back(other);
                if (owners.empty()) continue;
                const int group = groupOf(mark.bankIndex);
                // Those whose own answer of the group holds the name take the larger part.
                std::vector<int> holding(owners.size(), -1);
                double parts = 0;
                for (std::size_t o = 0; o < owners.size(); ++o) {
                    const int at = positionInGroup(students[std::size_t(owners[o])], group);
                    if (at >= 0 &&
                        answerNames[std::size_t(owners[o])][std::size_t(at)].contains(upper))
                        holding[o] = at;
                    parts += holding[o] >= 0 ? kOwnersAnswerShare : 1.0;
                }
                const bool real = realNames.contains(upper);
                for (std::size_t o = 0; o < owners.size(); ++o) {
                    const bool holds = holding[o] >= 0;
                    double weight = (holds ? kOwnersAnswerShare : 1.0) / parts;
                    if (holds) weight *= kOwnersAnswerFactor;
                    if (real) weight *= kRealNameWeight;
                    ForeignNames& item = byOwner[owners[o]];
                    item.user = int(s);
                    item.owner = owners[o];
                    item.position = int(p);
                    item.bankIndex = mark.bankIndex;
                    item.names << name;
                    item.drawnBy.push_back(int(owners.size()));
                    item.realName.push_back(real);
                    if (holds) item.ownerPosition = holding[o];
                    item.weight += weight;
                }
            }
            for (auto& [owner, item] : byOwner) {
                SharedPair& pair = pairOf(int(s), owner);
                pair.score += item.weight;
                pair.foreign.push_back(std::move(item));
            }
        }
    }

    // The wrong answers per bank question and comparable statement: who gave each.
    QHash<QString, std::vector<int>> givers;
    std::vector<QString> order;
    for (std::size_t s = 0; s < students.size(); ++s)
        for (const PositionMark& mark : students[s].marks) {
            if (!mark.answered || isRight(mark) || mark.statement.trimmed().isEmpty()) continue;
            const QString answer = QString::number(mark.bankIndex) + QLatin1Char('\n') +
                                   comparable(mark.executed, schemaNameOf);
            std::vector<int>& who = givers[answer];
            if (who.empty()) order.push_back(answer);
            if (who.empty() || who.back() != int(s)) who.push_back(int(s));
        }
    for (const QString& answer : order) {
        const std::vector<int>& who = givers.value(answer);
        const int count = int(who.size());
        if (count < 2 || count > kMostSharersOfAWrongAnswer) continue;
        const int bankIndex = answer.section(QLatin1Char('\n'), 0, 0).toInt();
        for (int a = 0; a < count; ++a)
            for (int b = a + 1; b < count; ++b) {
                SharedPair& pair = pairOf(who[std::size_t(a)], who[std::size_t(b)]);
                pair.score += 1.0 / (count - 1);
                pair.sharedWrong.push_back({bankIndex, count});
            }
    }

    std::vector<SharedPair> result;
    result.reserve(std::size_t(pairs.size()));
    for (SharedPair& pair : pairs) {
        std::stable_sort(
            pair.foreign.begin(), pair.foreign.end(),
            [](const ForeignNames& a, const ForeignNames& b) { return a.weight > b.weight; });
        std::sort(pair.sharedWrong.begin(), pair.sharedWrong.end(),
                  [](const SharedWrongAnswer& a, const SharedWrongAnswer& b) {
                      return a.bankIndex < b.bankIndex;
                  });
        result.push_back(std::move(pair));
    }
    std::sort(result.begin(), result.end(), [](const SharedPair& a, const SharedPair& b) {
        if (a.score != b.score) return a.score > b.score;
        if (a.first != b.first) return a.first < b.first;
        return a.second < b.second;
    });
    return result;
}

QByteArray sharedWorkCsv(const std::vector<StudentWork>& students,
                         const std::vector<SharedPair>& pairs) {
    QString text = QStringLiteral("first,second,score,foreignNames,sharedWrongAnswers,evidence\n");
    for (const SharedPair& pair : pairs) {
        QStringList written;
        for (const QString& name : pair.foreignNames()) written << writtenName(name);
        text += gradeCsvField(students[std::size_t(pair.first)].name) + QLatin1Char(',') +
                gradeCsvField(students[std::size_t(pair.second)].name) + QLatin1Char(',') +
                QString::number(pair.score, 'f', 2) + QLatin1Char(',') +
                gradeCsvField(written.join(QLatin1Char(' '))) + QLatin1Char(',') +
                QString::number(pair.sharedWrong.size()) + QLatin1Char(',') +
                gradeCsvField(pair.evidence(students).join(QStringLiteral("; "))) +
                QLatin1Char('\n');
    }
    return text.toUtf8();
}

}  // namespace bsql::marking
