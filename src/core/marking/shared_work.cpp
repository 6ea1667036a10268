#include "marking/shared_work.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "marking/class_results.h"
#include "marking/drawn_names.h"
#include "questions/question_bank.h"
#include "schema/statement_routing.h"
#include "schema/translation.h"
#include "schema/vocabulary.h"

namespace bsql::marking {

namespace {

bool isRight(const PositionMark& mark) {
    return mark.points > 0 && mark.scored == mark.points;
}

int groupOf(int bankIndex) {
    if (bankIndex < 0) return -1;
    // A school's question has no variants: it is a group of its own, numbered past the bank's.
    return isSchoolSlot(bankIndex) ? bankIndex : bankIndex / kGroupSize;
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
QString comparable(const QString& executed, const DrawnNames& drawn) {
    QString out;
    out.reserve(executed.size());
    readNames(
        executed, drawn,
        [&](QStringView, QStringView name, int index) {
            out += (index >= 0 ? QStringView(drawn.schemaName(index)) : name).toString().toUpper();
        },
        [&](QStringView other) {
            if (other.size() == 1 && other[0].isSpace()) {
                if (!out.endsWith(QLatin1Char(' '))) out += QLatin1Char(' ');
            } else {
                out += other;
            }
        });
    return out.trimmed();
}

// The student's statement with the student's own names taken out the way the checker reads
// them (whole, blanks included, with the brackets around them), so that only what is left can
// be another's name.
QString withoutOwnNames(const QString& statement, const NameList& own) {
    static const NameList kTakenOut = [] {
        NameList list;
        list.fill(QStringLiteral("\x1f"));
        return list;
    }();
    return replaceDrawnNames(closeUpBrackets(statement), own, kTakenOut);
}

// Whether a word is one of the words of a name with a blank the student drew: "incomeIncome"
// of "Annual incomeIncome" is the student's own, not the IncomeIncome a classmate drew.
bool partOfOwnName(const StudentWork& student, QStringView word) {
    for (const QString& name : student.drawnNames) {
        if (!name.contains(QLatin1Char(' '))) continue;
        for (const QStringView part : QStringView(name).split(QLatin1Char(' ')))
            if (part.compare(word, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

// The slot of the table a vocabulary slot's column belongs to.
int tableSlotOf(int slot) {
    if (slot < 3) return 0;
    if (slot < 6) return 3;
    return slot < 12 ? 6 : 12;
}

// Whether the student drew the table of the name under the same word as the owner did: the
// name is then another ending of the student's own names for it (MemberLName beside the
// student's MemberSurName), as easily a slip as a sign.
bool sameTableWord(const StudentWork& student, const StudentWork& owner, int slot) {
    const std::size_t table = std::size_t(tableSlotOf(slot));
    return !student.drawnNames[table].isEmpty() &&
           student.drawnNames[table].compare(owner.drawnNames[table], Qt::CaseInsensitive) == 0;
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
    const int most = item.sharers;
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
    QStringList sameTable;
    for (qsizetype i = 0; i < item.names.size(); ++i)
        if (std::size_t(i) < item.sameTableWord.size() && item.sameTableWord[std::size_t(i)])
            sameTable << item.names[i];
    if (!sameTable.isEmpty())
        sentence +=
            QStringLiteral("; ") + joinedNames(sameTable) +
            (sameTable.size() == 1 ? QStringLiteral(" belongs") : QStringLiteral(" belong")) +
            QStringLiteral(" to a table ") + user + QStringLiteral(" drew under the same name");
    return sentence;
}

}  // namespace

QStringList SharedPair::foreignNames() const {
    QStringList names;
    QSet<QString> seen;
    for (const ForeignNames& item : foreign)
        for (const QString& name : item.names)
            if (!seen.contains(name.toUpper())) {
                seen.insert(name.toUpper());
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

std::vector<SharedPair::Answers> SharedPair::answers(
    const std::vector<StudentWork>& students) const {
    const StudentWork& one = students[std::size_t(first)];
    const StudentWork& other = students[std::size_t(second)];
    std::vector<Answers> shown;
    auto add = [&](int a, int b) {
        const Answers answers{a, b};
        if (std::find(shown.begin(), shown.end(), answers) == shown.end()) shown.push_back(answers);
    };
    for (const ForeignNames& item : foreign) {
        const StudentWork& owner = item.owner == first ? one : other;
        const int ownerAt = item.ownerPosition >= 0
                                ? item.ownerPosition
                                : positionInGroup(owner, groupOf(item.bankIndex));
        if (item.user == first)
            add(item.position, ownerAt);
        else
            add(ownerAt, item.position);
    }
    auto positionOf = [](const StudentWork& student, int bankIndex) {
        for (std::size_t p = 0; p < student.marks.size(); ++p)
            if (student.marks[p].bankIndex == bankIndex) return int(p);
        return -1;
    };
    for (const SharedWrongAnswer& answer : sharedWrong)
        add(positionOf(one, answer.bankIndex), positionOf(other, answer.bankIndex));
    // The first's answers in their order, then those where only the second has one.
    auto order = [](const Answers& a) {
        return a.first >= 0 ? std::pair(0, a.first) : std::pair(1, a.second);
    };
    std::stable_sort(shown.begin(), shown.end(),
                     [&](const Answers& a, const Answers& b) { return order(a) < order(b); });
    return shown;
}

std::vector<SharedPair> findSharedWork(const std::vector<StudentWork>& students) {
    const DrawnNames drawn(students);

    QHash<quint64, SharedPair> pairs;
    // The pairs with evidence chance seldom gives: names one classmate alone explains, or a wrong
    // answer the two alone gave. Only they are listed.
    QSet<quint64> withUnlikely;
    auto pairOf = [&](int a, int b) -> SharedPair& {
        SharedPair& pair = pairs[pairKey(a, b)];
        pair.first = std::min(a, b);
        pair.second = std::max(a, b);
        return pair;
    };

    // The drawn names an answer holds, found when first asked for: only the answers of
    // classmates whose names turn up elsewhere are ever looked at.
    std::unordered_map<quint64, std::vector<int>> heldNames;
    auto holds = [&](int student, int position, int index) {
        const quint64 at = (quint64(quint32(student)) << 32) | quint32(position);
        auto found = heldNames.find(at);
        if (found == heldNames.end()) {
            std::vector<int> held;
            readNames(
                students[std::size_t(student)].marks[std::size_t(position)].statement, drawn,
                [&](QStringView, QStringView, int i) {
                    if (i >= 0) held.push_back(i);
                },
                [](QStringView) {});
            found = heldNames.emplace(at, std::move(held)).first;
        }
        return std::find(found->second.begin(), found->second.end(), index) != found->second.end();
    };
    // The position of the owner's answer that holds the name: the answer of the same question
    // group, else the answer at the same position of the test (a file's answers pasted in
    // order); -1 when neither holds it.
    auto holdingAnswer = [&](int owner, int group, int position, int index) {
        const StudentWork& work = students[std::size_t(owner)];
        const int inGroup = positionInGroup(work, group);
        if (inGroup >= 0 && holds(owner, inGroup, index)) return inGroup;
        if (position < int(work.marks.size()) && holds(owner, position, index)) return position;
        return -1;
    };

    // The foreign names of one answer (as written, and their index) and each classmate who
    // drew any of them.
    struct Foreign {
        std::size_t position = 0;
        QStringList written;
        std::vector<int> indices;
        std::map<int, std::vector<int>> drawnByOwner;  // owner -> positions in written
    };
    for (std::size_t s = 0; s < students.size(); ++s) {
        const StudentWork& student = students[s];
        std::vector<Foreign> answers;
        // How many of the student's foreign names, over all answers, each classmate drew: of
        // classmates who explain one answer equally well, the one who explains the others too
        // takes it.
        std::map<int, int> explained;
        NameList own;
        std::copy(student.drawnNames.begin(), student.drawnNames.end(), own.begin());
        for (std::size_t p = 0; p < student.marks.size(); ++p) {
            Foreign foreign;
            foreign.position = p;
            QStringList& written = foreign.written;
            std::vector<int>& indices = foreign.indices;
            std::map<int, std::vector<int>>& drawnByOwner = foreign.drawnByOwner;
            // Most answers hold no drawn name but the student's own and are read once; one that
            // may hold another's is read again as the checker reads it, the student's own names
            // taken out first.
            auto another = [&](int index, QStringView name) {
                return index >= 0 && !drawn.drew(int(s), index) && !partOfOwnName(student, name);
            };
            bool mayHoldAnother = false;
            readNames(
                student.marks[p].statement, drawn,
                [&](QStringView, QStringView name, int index) {
                    mayHoldAnother = mayHoldAnother || another(index, name);
                },
                [](QStringView) {});
            if (!mayHoldAnother) continue;
            readNames(
                withoutOwnNames(student.marks[p].statement, own), drawn,
                [&](QStringView, QStringView name, int index) {
                    if (!another(index, name) ||
                        std::find(indices.begin(), indices.end(), index) != indices.end())
                        return;
                    bool anyOther = false;
                    for (const int other : drawn.drawers(index))
                        if (other != int(s)) {
                            drawnByOwner[other].push_back(int(written.size()));
                            anyOther = true;
                        }
                    if (!anyOther) return;
                    written << name.toString();
                    indices.push_back(index);
                },
                [](QStringView) {});
            if (written.isEmpty()) continue;
            for (const auto& [owner, positions] : drawnByOwner)
                explained[owner] += int(positions.size());
            answers.push_back(std::move(foreign));
        }
        for (const Foreign& foreign : answers) {
            const std::size_t p = foreign.position;
            const PositionMark& mark = student.marks[p];
            const int group = groupOf(mark.bankIndex);
            const QStringList& written = foreign.written;
            const std::vector<int>& indices = foreign.indices;
            // The classmates whose draw explains the most of the names, in the answer they
            // hold in their own answers too, take them, shared among as many as explain them
            // equally well; the names left over go the same way, until none is left.
            // What each name weighs for each classmate who drew it, found once.
            struct Use {
                int index;  // into written
                double weight;
                int at;  // the owner's answer that holds it, or -1
                bool sameTable;
            };
            std::vector<std::pair<int, std::vector<Use>>> uses;
            for (const auto& [owner, positions] : foreign.drawnByOwner) {
                std::vector<Use> list;
                for (const int i : positions) {
                    const int name = indices[std::size_t(i)];
                    const int at = holdingAnswer(owner, group, int(p), name);
                    const bool sameTable =
                        sameTableWord(student, students[std::size_t(owner)], drawn.slot(name));
                    double weight = drawn.real(name) || sameTable ? kLikelyNameWeight : 1.0;
                    if (at >= 0) weight *= kOwnersAnswerFactor;
                    list.push_back({i, weight, at, sameTable});
                }
                uses.emplace_back(owner, std::move(list));
            }
            std::vector<bool> covered(std::size_t(written.size()), false);
            std::vector<double> weights(uses.size());
            while (true) {
                double best = 0;
                for (std::size_t o = 0; o < uses.size(); ++o) {
                    weights[o] = 0;
                    for (const Use& use : uses[o].second)
                        if (!covered[std::size_t(use.index)]) weights[o] += use.weight;
                    best = std::max(best, weights[o]);
                }
                if (best <= 0) break;
                std::vector<std::size_t> winners;
                int most = 0;
                int equal = 0;  // classmates who explain the names equally well
                for (std::size_t o = 0; o < uses.size(); ++o)
                    if (weights[o] > 0 && weights[o] >= best - 1e-9) {
                        most = std::max(most, explained[uses[o].first]);
                        ++equal;
                    }
                for (std::size_t o = 0; o < uses.size(); ++o)
                    if (weights[o] > 0 && weights[o] >= best - 1e-9 &&
                        explained[uses[o].first] == most)
                        winners.push_back(o);
                std::vector<bool> taken = covered;
                for (const std::size_t o : winners) {
                    ForeignNames item;
                    item.user = int(s);
                    item.owner = uses[o].first;
                    item.position = int(p);
                    item.bankIndex = mark.bankIndex;
                    item.sharers = equal;
                    item.weight = weights[o] / double(winners.size());
                    bool unlikely = false;
                    for (const Use& use : uses[o].second) {
                        if (covered[std::size_t(use.index)]) continue;
                        taken[std::size_t(use.index)] = true;
                        item.names << written[use.index];
                        const bool real = drawn.real(indices[std::size_t(use.index)]);
                        item.realName.push_back(real);
                        item.sameTableWord.push_back(use.sameTable);
                        if (use.at >= 0) item.ownerPosition = use.at;
                        unlikely = unlikely || (!real && !use.sameTable);
                    }
                    SharedPair& pair = pairOf(int(s), item.owner);
                    if (unlikely && equal == 1) withUnlikely.insert(pairKey(int(s), item.owner));
                    pair.score += item.weight;
                    pair.foreign.push_back(std::move(item));
                }
                covered = std::move(taken);
            }
        }
    }

    // The wrong answers per bank question and comparable statement: who gave each.
    QHash<QString, std::vector<int>> givers;
    std::vector<QString> order;
    QSet<QString> refused;  // some gave it and it did not run
    for (std::size_t s = 0; s < students.size(); ++s)
        for (const PositionMark& mark : students[s].marks) {
            if (!mark.answered || isRight(mark) || mark.statement.trimmed().isEmpty()) continue;
            const QString answer = QString::number(mark.bankIndex) + QLatin1Char('\n') +
                                   comparable(mark.executed, drawn);
            std::vector<int>& who = givers[answer];
            if (who.empty()) order.push_back(answer);
            if (who.empty() || who.back() != int(s)) who.push_back(int(s));
            if (!mark.ran) refused.insert(answer);
        }
    // A wrong answer that, as run, is a classmate's right one is no odd answer: it was refused
    // for its spelling (a name with a blank unbracketed), not for what it does. Only an answer
    // that did not run can be one, so only the right answers to such a question are compared.
    std::set<int> refusedQuestions;
    for (const QString& answer : order) {
        const std::size_t count = givers.value(answer).size();
        if (count >= 2 && count <= std::size_t(kMostSharersOfAWrongAnswer) &&
            refused.contains(answer))
            refusedQuestions.insert(answer.section(QLatin1Char('\n'), 0, 0).toInt());
    }
    // Right answers to a question are mostly the same text as run: each is compared once.
    QSet<QString> givenRight;
    QSet<QString> rightAsRun;
    if (!refusedQuestions.empty())
        for (const StudentWork& student : students)
            for (const PositionMark& mark : student.marks) {
                if (!isRight(mark) || !refusedQuestions.count(mark.bankIndex)) continue;
                const QString question = QString::number(mark.bankIndex) + QLatin1Char('\n');
                const qsizetype before = rightAsRun.size();
                rightAsRun.insert(question + mark.executed);
                if (rightAsRun.size() > before)
                    givenRight.insert(question + comparable(mark.executed, drawn));
            }
    for (const QString& answer : order) {
        const std::vector<int>& who = givers.value(answer);
        const int count = int(who.size());
        if (count < 2 || count > kMostSharersOfAWrongAnswer || givenRight.contains(answer))
            continue;
        const int bankIndex = answer.section(QLatin1Char('\n'), 0, 0).toInt();
        for (int a = 0; a < count; ++a)
            for (int b = a + 1; b < count; ++b) {
                SharedPair& pair = pairOf(who[std::size_t(a)], who[std::size_t(b)]);
                pair.score += kWrongAnswerAloneWeight / (count - 1);
                if (count == 2) withUnlikely.insert(pairKey(who[0], who[1]));
                pair.sharedWrong.push_back({bankIndex, count});
            }
    }

    std::vector<SharedPair> result;
    result.reserve(std::size_t(pairs.size()));
    for (auto it = pairs.begin(); it != pairs.end(); ++it) {
        if (!withUnlikely.contains(it.key())) continue;
        SharedPair& pair = it.value();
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
