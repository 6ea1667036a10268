/*
 * Draws a random set of table and column names for a four-table exercise schema, and pairs them
 * with the schema's fixed names. drawVocabulary picks each table from an eight-entry variant
 * array. The chosen variant's word, capitalised, becomes the prefix of that table's column names,
 * so the tables are drawn in order and each passes its prefix on to its columns. applyVocabulary
 * then copies the fixed names into schemaNames and builds the diagram captions from the drawn
 * names. It loads the SQL keywords into displayNames only after that.
 */
#include "schema/vocabulary.h"

#include <array>
#include <initializer_list>

#include "common/text_util.h"

namespace bsql {

namespace {

// word gives the column prefix through prefixOf; table is stored as the drawn table name, so the
// two can differ, as with "municipality" and "tblMuni".
struct TableVariant {
    const char* word;
    const char* table;
};

constexpr std::array<TableVariant, 8> kCompanyTables{{
    {"company", "tblCompany"},
    {"corporation", "tblCorporation"},
    {"employer", "tblEmployer"},
    {"factory", "tblFactory"},
    {"firm", "tblFirm"},
    {"industry", "tblIndustry"},
    {"office", "tblOffice"},
    {"shop", "tblShop"},
}};

constexpr std::array<TableVariant, 8> kSalaryTables{{
    {"annual income", "tblAnnualInc"},
    {"annual pay", "tblAnnualPay"},
    {"annual salary", "tblAnnualSal"},
    {"annual wages", "tblAnnualWag"},
    {"income", "tblIncome"},
    {"pay", "tblPay"},
    {"salary", "tblSalary"},
    {"wages", "tblWages"},
}};

// Positions of "citizen" and "individual" in kPersonTables; drawVocabulary compares the drawn
// person index against them.
constexpr int kCitizen = 1;
constexpr int kIndividual = 2;

constexpr std::array<TableVariant, 8> kPersonTables{{
    {"employee", "tblEmployee"},
    {"citizen", "tblCitizen"},
    {"individual", "tblIndividual"},
    {"member", "tblMember"},
    {"person", "tblPerson"},
    {"personnel", "tblPersonnel"},
    {"staff", "tblStaff"},
    {"worker", "tblWorker"},
}};

// A two-word variant keeps its blank in the prefix: "rural district" gives "Rural district", and
// slot 14 then holds "Rural districtName".
constexpr std::array<TableVariant, 8> kTaxAreaTables{{
    {"city", "tblCity"},
    {"county", "tblCounty"},
    {"municipality", "tblMuni"},
    {"province", "tblProvince"},
    {"rural district", "tblRural"},
    {"urban district", "tblUrban"},
    {"tax district", "tblTaxDistrict"},
    {"township", "tblTownship"},
}};

// Cut on single blanks by loadKeywords; a word's position in this string decides its slot, so
// inserting a word shifts every later one.
const char* const kKeywords =
    "SELECT FROM DISTINCT WHERE NULL AS * ; , . % _ = > < >= <= [ ] LIKE AND OR NOT ORDER BY ASC "
    "DESC GROUP HAVING ( ) EXISTS LEFT JOIN ON IN BETWEEN UPDATE INSERT INTO DELETE VALUES SET "
    "COUNT SUM AVG MAX MIN CREATE VIEW DROP TABLE BOOLEAN BYTE COUNTER CURRENCY DATETIME DOUBLE "
    "INTEGER LONG LONGTEXT SINGLE TEXT CONSTRAINT PRIMARY KEY IS";

// The word with its first letter in upper case; a blank inside the word stays.
QString prefixOf(const char* word) {
    QString prefix = QString::fromLatin1(word);
    // The emptiness test keeps index 0 from being read on an empty word.
    if (!prefix.isEmpty()) prefix[0] = prefix[0].toUpper();
    return prefix;
}

// Draws a table: stores its name in slot and returns its k.
int drawTable(const std::array<TableVariant, 8>& variants, int slot, NameList& displayNames,
              RandomSource& random, QString& prefix) {
    // k indexes variants and is returned so the caller can branch on which variant was drawn.
    int k = random.below(static_cast<int>(variants.size()));
    displayNames[slot] = QString::fromLatin1(variants[k].table);
    prefix = prefixOf(variants[k].word);
    return k;
}

// Draws among the first n of suffixes and stores prefix + suffix in slot.
void drawColumn(std::initializer_list<const char*> suffixes, int n, int slot, const QString& prefix,
                NameList& displayNames, RandomSource& random) {
    int k = random.below(n);
    // Only the first n suffixes can be drawn, so n must not exceed the list's length.
    displayNames[slot] = prefix + QString::fromLatin1(suffixes.begin()[k]);
}

// Links one diagram label (box, index) to the displayNames slot whose drawn name it shows.
struct CaptionItem {
    int box;
    int index;
    int slot;
};

// The foreign keys (box 2 items 3 and 4, box 3 item 5) show the name of the key they refer to.
// clang-format off
constexpr std::array<CaptionItem, 19> kCaptionItems{{
    {1, 0, 0}, {1, 1, 1}, {1, 2, 2},
    {2, 0, 3}, {2, 1, 4}, {2, 2, 5}, {2, 3, 1}, {2, 4, 7},
    {3, 0, 6}, {3, 1, 7}, {3, 2, 8}, {3, 3, 9}, {3, 4, 10}, {3, 5, 13}, {3, 6, 11},
    {4, 0, 12}, {4, 1, 13}, {4, 2, 14}, {4, 3, 15},
}};
// clang-format on

}  // namespace

const std::array<QString, kVocabularySlots>& schemaVocabulary() {
    // Built once on first call; slots 2 and 14 share the column name "Name".
    static const std::array<QString, kVocabularySlots> kNames{
        QStringLiteral("tblCompany"), QStringLiteral("CId"),       QStringLiteral("Name"),
        QStringLiteral("tblSalary"),  QStringLiteral("Income"),    QStringLiteral("Year"),
        QStringLiteral("tblPerson"),  QStringLiteral("PId"),       QStringLiteral("FName"),
        QStringLiteral("LName"),      QStringLiteral("MarriedTo"), QStringLiteral("LastRaid"),
        QStringLiteral("tblTaxArea"), QStringLiteral("TId"),       QStringLiteral("Name"),
        QStringLiteral("Tax"),
    };
    return kNames;
}

void loadKeywords(NameList& displayNames) {
    // Cut once: marking a class loads them for every file.
    static const QStringList kWords =
        text::cut(QString::fromLatin1(kKeywords), QStringLiteral(" "));
    int slot = kFirstKeywordSlot;
    for (const QString& word : kWords) {
        // Words beyond the keyword range are dropped, so the blank slot is never overwritten.
        if (slot >= kBlankSlot) break;
        displayNames[slot++] = word;
    }
    displayNames[kBlankSlot] = QStringLiteral(" ");
}

std::vector<DiagramCaption> applyVocabulary(NameList& displayNames, NameList& schemaNames) {
    const auto& schema = schemaVocabulary();
    // Schema names are always the same; only displayNames vary between draws.
    for (int slot = 0; slot < kVocabularySlots; ++slot) schemaNames[slot] = schema[slot];

    std::vector<DiagramCaption> captions;
    captions.reserve(kCaptionItems.size());
    for (const CaptionItem& item : kCaptionItems)
        captions.push_back({item.box, item.index, QLatin1Char(' ') + displayNames[item.slot]});

    loadKeywords(displayNames);
    return captions;
}

std::vector<DiagramCaption> drawVocabulary(NameList& displayNames, NameList& schemaNames,
                                           RandomSource& random) {
    // The draws below use the generator in a fixed order, so reordering any call changes which
    // names come out.
    random.reseed();
    QString p1, p2, p3, p4;

    drawTable(kCompanyTables, 0, displayNames, random, p1);
    drawColumn({"Id", "RegNo"}, 2, 1, p1, displayNames, random);
    // Slots 2, 10 and 14 have one fixed suffix and take no random draw.
    displayNames[2] = p1 + QStringLiteral("Name");

    drawTable(kSalaryTables, 3, displayNames, random, p2);
    drawColumn({"Income", "Pay", "Salary", "Wages"}, 4, 4, p2, displayNames, random);
    drawColumn({"Year", "TaxYear"}, 2, 5, p2, displayNames, random);

    const int person = drawTable(kPersonTables, 6, displayNames, random, p3);
    // For "citizen" (k = 1) only "LName" and "LastName" can be drawn, giving "CitizenLName" or
    // "CitizenLastName"; "SurName" is left out.
    const int lastNameVariants = (person == kCitizen || person == kIndividual) ? 2 : 3;
    drawColumn({"Id", "RegNo", "SocSecNo"}, 3, 7, p3, displayNames, random);
    drawColumn({"ChrName", "FName", "FirstName", "GivenName"}, 4, 8, p3, displayNames, random);
    drawColumn({"LName", "LastName", "SurName"}, lastNameVariants, 9, p3, displayNames, random);
    displayNames[10] = p3 + QStringLiteral("MarriedTo");
    drawColumn({"LastRaid", "LastTaxRaid", "LastVisit"}, 3, 11, p3, displayNames, random);

    drawTable(kTaxAreaTables, 12, displayNames, random, p4);
    drawColumn({"Id", "TaxDistrictId"}, 2, 13, p4, displayNames, random);
    displayNames[14] = p4 + QStringLiteral("Name");
    drawColumn({"TaxRate", "Percentage"}, 2, 15, p4, displayNames, random);

    // The captions therefore show the names just drawn.
    return applyVocabulary(displayNames, schemaNames);
}

}  // namespace bsql
