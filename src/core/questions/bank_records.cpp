/*
 * Holds the exercise bank as one delimited text record per question. The array position is the
 * bank index, and modelAnswerTemplates keeps the same order, so entry i of both describes the same
 * question. Each record opens with a group number and a second small number, then the question
 * text and the statement kind. SELECT and DELETE records go on with expected columns, FROM,
 * tables, conditions and ORDER BY. INSERT records go on with the table and its assignments. UPDATE
 * records go on with the table, the assignment, an empty field and then conditions. A lone "-"
 * marks an empty field.
 */
#include "questions/question_bank.h"

using namespace Qt::StringLiterals;

namespace bsql {

// The 56 exercise records, in slot order. Fields are separated by "::", list items by "\u00bd",
// each expected column is opened by "\u00a7" and alternatives are separated by "/".
const std::array<QString, kBankRecordCount>& bankRecords() {
    // The conditions field opens with a count equal to the items after it and a letter. Comparing
    // with the model answers shows "a" where they join the conditions with AND and "b" where they
    // join them with OR. For example, "2b" with the Anna and Stuart items pairs with the model
    // answer using OR. A slash gives alternative spellings of one item, such as a qualified and an
    // unqualified column. The local static is built once, on the first call, and C++ makes that
    // first construction thread-safe.
    static const std::array<QString, kBankRecordCount>
        kRecords =
            {
                u"0::1::Fetch all information in the company table!::SELECT::§tblCompany.CId½§tblCompany.Name::FROM::tblCompany::-::-"_s,
                u"0::1::Fetch all information in the salary table!::SELECT::§tblSalary.Income½§tblSalary.Year½§tblSalary.CId½§tblSalary.PId::FROM::tblSalary::-::-"_s,
                u"0::1::Fetch all information in the person table!::SELECT::§tblPerson.PId½§tblPerson.FName½§tblPerson.LName½§tblPerson.MarriedTo½§tblPerson.TId½§tblPerson.LastRaid::FROM::tblPerson::-::-"_s,
                u"0::1::Fetch all information in the tax area table!::SELECT::§tblTaxArea.TId½§tblTaxArea.Name½§tblTaxArea.Tax::FROM::tblTaxArea::-::-"_s,
                u"0::1::Fetch only the names of companies!::SELECT::§tblCompany.Name½::FROM::tblCompany::-::-"_s,
                u"0::1::Fetch only the salaries from the salary table!::SELECT::§tblSalary.Income½::FROM::tblSalary::-::-"_s,
                u"0::1::Fetch only persons last names!::SELECT::§tblPerson.LName½::FROM::tblPerson::-::-"_s,
                u"0::1::Fetch only the names of the tax areas!::SELECT::§tblTaxArea.Name½::FROM::tblTaxArea::-::-"_s,
                u"1::2::Fetch all information in the company table and sort the company names in ascending alphabetic order!::SELECT::§tblCompany.CId½§tblCompany.Name::FROM::tblCompany::-::ORDER BY Name"_s,
                u"1::2::Fetch all information in the salary table and sort the years in ascending numeric order!::SELECT::§tblSalary.Income½§tblSalary.Year½§tblSalary.CId½§tblSalary.PId::FROM::tblSalary::-::ORDER BY Year"_s,
                u"1::2::Fetch all information in the person table and sort them ascending according to last name, first name!::SELECT::§tblPerson.PId½§tblPerson.FName½§tblPerson.LName½§tblPerson.MarriedTo½§tblPerson.TId½§tblPerson.LastRaid::FROM::tblPerson::-::ORDER BY LName,FName"_s,
                u"1::2::Fetch all information in the person table and sort them according to first name, last name!::SELECT::§tblPerson.PId½§tblPerson.FName½§tblPerson.LName½§tblPerson.MarriedTo½§tblPerson.TId½§tblPerson.LastRaid::FROM::tblPerson::-::ORDER BY FName,LName"_s,
                u"1::2::Fetch all information in the tax area table and sort it according to tax rate, name!::SELECT::§tblTaxArea.TId½§tblTaxArea.Name½§tblTaxArea.Tax::FROM::tblTaxArea::-::ORDER BY Tax,Name"_s,
                u"1::2::Fetch all information in the tax area table and sort it according to name!::SELECT::§tblTaxArea.TId½§tblTaxArea.Name½§tblTaxArea.Tax::FROM::tblTaxArea::-::ORDER BY Name"_s,
                u"1::2::Fetch all information in the company table and sort the company names in descending alphabetic order!::SELECT::§tblCompany.CId½§tblCompany.Name::FROM::tblCompany::-::ORDER BY Name DESC"_s,
                u"1::2::Fetch all information in the salary table and sort it ascending according to person id, year and company id!::SELECT::§tblSalary.Income½§tblSalary.Year½§tblSalary.CId½§tblSalary.PId::FROM::tblSalary::-::ORDER BY PId,Year,CId"_s,
                u"2::2::Fetch all information in the person table about persons having Anna as first name!::SELECT::§tblPerson.PId½§tblPerson.FName½§tblPerson.LName½§tblPerson.MarriedTo½§tblPerson.TId½§tblPerson.LastRaid::FROM::tblPerson::1a½FName='Anna'::-"_s,
                u"2::2::Fetch all information in the tax area table about the tax area called London!::SELECT::§tblTaxArea.TId½§tblTaxArea.Name½§tblTaxArea.Tax::FROM::tblTaxArea::1a½Name='London'::-"_s,
                u"2::2::Fetch all information in the tax area table about tax areas with 32 as tax rate! (Do not use percentage sign!)::SELECT::§tblTaxArea.TId½§tblTaxArea.Name½§tblTaxArea.Tax::FROM::tblTaxArea::1a½Tax=32::-"_s,
                u"2::2::Fetch all information in the salary table about all salaries paid the year 2000 by a company with id number 2!::SELECT::§tblSalary.Income½§tblSalary.Year½§tblSalary.CId½§tblSalary.PId::FROM::tblSalary::2a½Year=2000½CId=2::-"_s,
                u"2::2::Fetch all information in the salary table about all salaries paid to a person with id number 3!::SELECT::§tblSalary.Income½§tblSalary.Year½§tblSalary.CId½§tblSalary.PId::FROM::tblSalary::1a½PId=3::-"_s,
                u"2::2::The tax authority suspects person with id number 3 to be a bigamist! Find all information in the person table about all his wifes!::SELECT::§tblPerson.PId½§tblPerson.FName½§tblPerson.LName½§tblPerson.MarriedTo½§tblPerson.TId½§tblPerson.LastRaid::FROM::tblPerson::1a½MarriedTo=3::-"_s,
                u"2::2::The tax authority wants a list of all persons they never have raided! Find all information in the person table about them!::SELECT::§tblPerson.PId½§tblPerson.FName½§tblPerson.LName½§tblPerson.MarriedTo½§tblPerson.TId½§tblPerson.LastRaid::FROM::tblPerson::1a½LastRaid IS NULL::-"_s,
                u"2::2::Select all information in the company table about the companies having a name beginning with an 'A'::SELECT::§tblCompany.CId½§tblCompany.Name::FROM::tblCompany::1a½Name LIKE 'A%'/tblCompany.Name LIKE 'A%'::-"_s,
                u"2::2::Select all information in the company table about the companies having a name ending with an 'r'::SELECT::§tblCompany.CId½§tblCompany.Name::FROM::tblCompany::1a½Name LIKE '%r'/tblCompany.Name LIKE '%r'::-"_s,
                u"2::2::Find all persons in the person table having a last name ending with 'art'!::SELECT::§tblPerson.PId½§tblPerson.FName½§tblPerson.LName½§tblPerson.MarriedTo½§tblPerson.TId½§tblPerson.LastRaid::FROM::tblPerson::1a½LName LIKE '%art'/tblPerson.LName LIKE '%art'::-"_s,
                u"2::2::Please produce a list with all information in the salary table where each salary paid by the company is less than 7000!::SELECT::§tblSalary.Income½§tblSalary.Year½§tblSalary.CId½§tblSalary.PId::FROM::tblSalary::1a½Income<7000/tblSalary.Income<7000::-"_s,
                u"2::2::Please produce a list with all information in the salary table where the salary paid by the company is 7000 or greater!::SELECT::§tblSalary.Income½§tblSalary.Year½§tblSalary.CId½§tblSalary.PId::FROM::tblSalary::1a½Income>=7000/tblsalary.Income>=7000::-"_s,
                u"3::2::The tax authority wants the total sum of salaries!::SELECT::§SUM(Income)½::FROM::tblSalary::-::-"_s,
                u"3::2::The tax authority wants the highest salary ever paid!::SELECT::§MAX(Income)½::FROM::tblSalary::-::-"_s,
                u"3::2::The tax authority wants the lowest salary everpaid!::SELECT::§MIN(Income)½::FROM::tblSalary::-::-"_s,
                u"3::2::The tax authority wants the average salary paid!::SELECT::§AVG(Income)½::FROM::tblSalary::-::-"_s,
                u"4::3::Find all companies and the wages they have paid. The list should only include company names, year and salary!::SELECT::§tblCompany.Name½§tblSalary.Year½§tblSalary.Income½::FROM::tblCompany½tblSalary::1a½tblCompany.CId=tblSalary.CId::-"_s,
                u"4::3::Find all persons and the incomes they have earned from different companies. The list should only include personal id, last name, income and year!::SELECT::§tblSalary.Year½§tblSalary.Income½§tblPerson.PId/tblSalary.PId½§tblPerson.LName½::FROM::tblSalary½tblPerson::1a½tblSalary.PId=tblPerson.PId::-"_s,
                u"4::3::Find all salaries paid by company id 2. The list should only include company name, year and salary!::SELECT::§tblCompany.Name½§tblSalary.Year½§tblSalary.Income½::FROM::tblSalary½tblCompany::2a½tblSalary.CId=2/tblCompany.CId=2½tblCompany.CId=tblSalary.CId::-"_s,
                u"4::3::Find all salaries paid to person id 3 in the year 2000. The list should only include company name and salary!::SELECT::§tblCompany.Name½§tblSalary.Income½::FROM::tblSalary½tblCompany::3a½tblSalary.Year=2000½tblSalary.PId=3½tblCompany.CId=tblSalary.CId::-"_s,
                u"4::3::The tax authority wants a list of all persons working for a company called Nordic Power Ltd. The list should only include the person identity numbers!::SELECT::§tblSalary.PId½::FROM::tblCompany½tblSalary::2a½tblCompany.CId=tblSalary.CId½tblCompany.Name='Nordic Power Ltd'::-"_s,
                u"4::3::The tax authority wants a list of only the social security number of all persons having Anna as first name or Stuart as last name!::SELECT::§tblPerson.PId½::FROM::tblPerson::2b½tblPerson.FName='Anna'½tblPerson.LName='Stuart'::-"_s,
                u"4::3::The tax authority wants to raid all unmarried persons (again?) and all persons never have been raided! Give them a list with first and last names of these persons!::SELECT::§tblPerson.FName½§tblPerson.LName::FROM::tblPerson::2b½tblPerson.LastRaid IS NULL½tblPerson.MarriedTo IS NULL::-"_s,
                u"4::3::The tax authority wants to raid only those who are both unmarried and never have been raided! Give them a list with first and last names of these persons!::SELECT::§tblPerson.FName½§tblPerson.LName::FROM::tblPerson::2a½tblPerson.LastRaid IS NULL½tblPerson.MarriedTo IS NULL::-"_s,
                u"4::3::The companies 'Cayman Joke' and 'No Tax' are under suspicion. They need their company identity numbers!::SELECT::§tblCompany.CId½::FROM::tblCompany::2b½tblCompany.Name='Cayman Joke'½tblCompany.Name='No Tax'::-"_s,
                u"4::3::Get all information in the company table about companies with names ending with 'Steel' or beginning with 'Steel'!::SELECT::§tblCompany.CId½§tblCompany.Name::FROM::tblCompany::2b½tblCompany.Name LIKE 'Steel%'½tblCompany.Name LIKE '%Steel'::-"_s,
                u"4::3::Get the last name, and firstname from all persons who the year 2000 worked for a company called 'No Tax'!::SELECT::§tblPerson.FName½§tblPerson.LName::FROM::tblPerson½tblCompany½tblSalary::4a½tblCompany.Name='No Tax'½tblSalary.Year=2000½tblCompany.CId=tblSalary.CId½tblSalary.PId=tblPerson.PId::-"_s,
                u"4::3::The tax authority wants a list of all persons first and last names who are living in the tax area London!::SELECT::§tblPerson.FName½§tblPerson.LName::FROM::tblPerson½tblTaxArea::2a½tblPerson.TId=tblTaxArea.TId½tblTaxArea.Name='London'::-"_s,
                u"5::2::Register a new company called 'SQL International'!::INSERT::tblCompany::Name='SQL International'::-::-::-"_s,
                u"5::2::Register Edmund Burke, a new citizen of tax area 4!::INSERT::tblPerson::FName='Edmund'½LName='Burke'½TId=4::-::-::-"_s,
                u"5::2::Register the new tax area Jersey with the tax 29! (Do not use percentage sign!)::INSERT::tblTaxArea::Name='Jersey'½Tax=29::-::-::-"_s,
                u"5::2::Register the new tax area Sark with the tax 28! (Do not use percentage sign!)::INSERT::tblTaxArea::Name='Sark'½Tax=28::-::-::-"_s,
                u"5::2::Delete all information in the company table about companies having 'SQL' as a part of their names!::DELETE::§*½::FROM::tblCompany::1a½tblCompany.Name LIKE '%SQL%'::-"_s,
                u"5::2::Erase all information in the salary table where the year is 2001!::DELETE::§*::FROM::tblSalary::1a½tblSalary.Year=2001::-"_s,
                u"5::2::Delete all information in the person table where the persons last name is Burke!::DELETE::§*::FROM::tblPerson::1a½tblPerson.LName='Burke'::-"_s,
                u"5::2::Erase all information in the tax area table where the tax distric is called 'Sark' or 'Jersey'!::DELETE::§*::FROM::tblTaxArea::2b½tblTaxArea.Name='Sark'½tblTaxArea.Name='Jersey'::-"_s,
                u"6::2::A company formerly known as Prince has changed name to Farmer!::UPDATE::tblCompany::Name='Farmer'::-::1a½tblCompany.Name='Prince'::-"_s,
                u"6::2::Anna Tudor has moved to tax area 7!::UPDATE::tblPerson::TId=7::-::2a½tblPerson.LName='Tudor'½tblPerson.FName='Anna'::-"_s,
                u"6::2::Jersey has good economy. The tax drops to 26! (Do not use percentage sign!)::UPDATE::tblTaxArea::Tax=26::-::1a½tblTaxArea.Name='Jersey'::-"_s,
                u"6::2::Sark cannot avoid being a tax area, but they are free to chose the tax rate. They chose 0! (Do not use percentage sign!)::UPDATE::tblTaxArea::Tax=0::-::1a½tblTaxArea.Name='Sark'::-"_s,
            };
    // The reference stays valid for the whole program, and every caller shares this one array
    // rather than getting a copy.
    return kRecords;
}

}  // namespace bsql
