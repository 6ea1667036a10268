#include "download/master_check.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "database/working_database.h"
#include "test_support.h"

using namespace bsql;

namespace {

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs one query on the database and returns the first error met while reading its rows.
QString queryError(const QString& path, const QString& sql, QStringList* firstColumn = nullptr) {
    const QString connection = QStringLiteral("master-check-test");
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QSqlQuery q(db);
            if (q.exec(sql)) {
                while (q.next())
                    if (firstColumn) *firstColumn << q.value(0).toString();
            }
            if (q.lastError().isValid()) error = q.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return error;
}

enum class Damage { Rows, CellPointers };

// Overwrites bytes of the one page that holds the rows of table. On a page this small the middle
// is unused space, which no check reads, so the bytes go where the rows or the pointers to them
// are: the schema on page 1 stays whole.
void damagePage(const QString& path, const QString& table, Damage damage) {
    QStringList roots;
    ASSERT_EQ(
        queryError(
            path, QStringLiteral("SELECT rootpage FROM sqlite_schema WHERE name = '%1'").arg(table),
            &roots),
        QString());
    ASSERT_EQ(roots.size(), 1);
    const qint64 page = roots[0].toLongLong();
    ASSERT_GT(page, 1) << "the rows are not on the schema page";

    QByteArray bytes = readBytes(path);
    const auto be16 = [&](qint64 at) {
        return (static_cast<quint8>(bytes[at]) << 8) | static_cast<quint8>(bytes[at + 1]);
    };
    qint64 pageSize = be16(16);
    if (pageSize == 1) pageSize = 65536;
    const qint64 start = (page - 1) * pageSize;
    ASSERT_LE(start + pageSize, bytes.size());
    ASSERT_EQ(static_cast<quint8>(bytes[start]), 0x0D) << "a page of rows, not of pointers";
    const qint64 cells = be16(start + 3);
    const qint64 content = be16(start + 5);
    ASSERT_GT(cells, 2);

    qint64 from = 0, length = 0;
    if (damage == Damage::Rows) {
        from = start + content + (pageSize - content) / 2;
        length = 32;
    } else {
        from = start + 8;  // the cell pointers follow the header of a leaf page
        length = 2 * cells;
    }
    ASSERT_LE(from + length, start + pageSize);
    bytes.replace(from, length, QByteArray(length, '\xFF'));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

}  // namespace

// A file with its schema whole but a page of rows damaged passes every table and column check:
// only the integrity check tells it from a master.
TEST(MasterCheck, ADamagedPageOfRowsIsRefused) {
    struct Case {
        const char* name;
        const char* table;
        Damage damage;
    };
    const std::vector<Case> cases = {
        {"the rows of the salary table", "tblSalary", Damage::Rows},
        {"the pointers to the rows of the person table", "tblPerson", Damage::CellPointers},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = bsql::testing::copyMaster(dir, QStringLiteral("taxreg000.mdb"));
        QString problem;
        ASSERT_TRUE(isSoundMaster(path, &problem)) << problem.toStdString();

        damagePage(path, QLatin1String(c.table), c.damage);
        if (::testing::Test::HasFatalFailure()) return;
        QStringList tables;
        ASSERT_EQ(queryError(path, QStringLiteral("SELECT name FROM sqlite_schema"), &tables),
                  QString());
        EXPECT_TRUE(tables.contains(QLatin1String(c.table)));
        // Rows overwritten make a read fail. Pointers run off the page, and what a read then
        // meets depends on the memory beyond it, so only the check is asked about them.
        if (c.damage == Damage::Rows) {
            const QString readError =
                queryError(path, QStringLiteral("SELECT * FROM %1").arg(QLatin1String(c.table)));
            ASSERT_TRUE(readError.contains(QLatin1String("malformed"))) << readError.toStdString();
        }

        const QByteArray damaged = readBytes(path);
        problem.clear();
        EXPECT_FALSE(isSoundMaster(path, &problem));
        EXPECT_TRUE(problem.contains(QLatin1String("damaged"))) << problem.toStdString();
        EXPECT_EQ(readBytes(path), damaged) << "the check only reads";
    }
}

// A sound database larger than the working copy may grow is refused: it could not be worked on,
// and every start would copy it.
TEST(MasterCheck, ADatabaseLargerThanTheWorkingCopyMayGrowIsRefused) {
    QTemporaryDir dir;
    const QString path = bsql::testing::copyMaster(dir, QStringLiteral("large.mdb"));
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("large"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery grow(db);
        ASSERT_TRUE(grow.exec(QStringLiteral("CREATE TABLE filler (b BLOB)")));
        ASSERT_TRUE(grow.exec(QStringLiteral("INSERT INTO filler VALUES (zeroblob(%1))")
                                  .arg(limits::kDatabaseBytes)));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("large"));
    ASSERT_GT(QFileInfo(path).size(), limits::kDatabaseBytes);
    QString problem;
    EXPECT_FALSE(isSoundMaster(path, &problem));
    EXPECT_TRUE(problem.contains(QLatin1String("larger than the 4 MB"))) << problem.toStdString();
}
