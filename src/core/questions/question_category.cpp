/*
 * Maps a statement kind to the question categories that may hold it; categoryHoldsKind searches
 * the list categoriesOfKind builds, so the two always agree.
 */
#include "questions/question_category.h"

namespace bsql {

namespace {

constexpr int kLastSelectCategory = 4;
constexpr int kInsertDeleteCategory = 5;
constexpr int kUpdateCategory = 6;

}  // namespace

std::vector<int> categoriesOfKind(const QString& kind) {
    if (kind == QLatin1String("SELECT")) return {0, 1, 2, 3, kLastSelectCategory};
    if (kind == QLatin1String("INSERT") || kind == QLatin1String("DELETE"))
        return {kInsertDeleteCategory};
    if (kind == QLatin1String("UPDATE")) return {kUpdateCategory};
    // The comparison is case-sensitive, so "select" or an empty kind gets no category.
    return {};
}

bool categoryHoldsKind(int category, const QString& kind) {
    for (int holding : categoriesOfKind(kind))
        if (holding == category) return true;
    return false;
}

}  // namespace bsql
