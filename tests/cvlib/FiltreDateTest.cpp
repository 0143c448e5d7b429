/*
 * Checks the SQL condition that FiltreDate builds to compare a date expression with a fixed day,
 * first as exact text and then by its meaning. For the meaning, an in-memory SQLite database gets
 * its own year, month and day functions, and each condition is run on one literal date and
 * compared with the matching QDate operator.
 */
#include "UCVFiltreDate.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

TEST(FiltreDate, TextsOfTheThreeShapes) {
    const QDate may1(2009, 5, 1);
    EXPECT_EQ(FiltreDate(">=", "s.date_op", may1).toStdString(),
              "( (year(s.date_op)>'2009')or  ((year(s.date_op)='2009')and(month(s.date_op)>5))or"
              "  ((year(s.date_op)='2009')and(month(s.date_op)=5)and(day(s.date_op)>=1))  )");
    EXPECT_EQ(FiltreDate("=", "s.date_op", may1).toStdString(),
              "(year(s.date_op)='2009') and (month(s.date_op)=5) and (day(s.date_op)=1)");
    // An operator outside the supported set gives an empty condition, not an error.
    for (const char* op : {"<>", "", "=>", "!="}) {
        EXPECT_TRUE(FiltreDate(op, "d", may1).isEmpty()) << op;
    }
}

// Evaluates the predicate in SQLite with year/month/day over ISO dates, against every day of
// 2007..2010, and compares with QDate's own ordering.
TEST(FiltreDate, AgreesWithDateOrderInSqlite) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    auto reg = [db](const char* name, int from, int len) {
        struct Slice {
            int from, len;
        };
        // SQLite owns the slice once it is registered and frees it through the last callback, at
        // the latest when the database closes.
        auto* s = new Slice{from, len};
        sqlite3_create_function_v2(
            db, name, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, s,
            [](sqlite3_context* ctx, int, sqlite3_value** v) {
                auto* sl = static_cast<Slice*>(sqlite3_user_data(ctx));
                // Relies on the fixed ISO layout: for 2009-05-01, offset 5 and length 2 give "05",
                // hence 5.
                const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v[0]));
                sqlite3_result_int(ctx, std::atoi(std::string(t + sl->from, sl->len).c_str()));
            },
            nullptr, nullptr, [](void* p) { delete static_cast<Slice*>(p); });
    };
    reg("year", 0, 4);
    reg("month", 5, 2);
    reg("day", 8, 2);
    // The next day, 2009-01-01, has a smaller month and day but is later, which catches a
    // condition comparing the parts independently.
    const QDate pivot(2008, 12, 31);
    struct Case {
        const char* op;
        bool (*expected)(const QDate&, const QDate&);
    };
    const Case cases[] = {
        {"<", [](const QDate& a, const QDate& b) { return a < b; }},
        {"<=", [](const QDate& a, const QDate& b) { return a <= b; }},
        {">", [](const QDate& a, const QDate& b) { return a > b; }},
        {">=", [](const QDate& a, const QDate& b) { return a >= b; }},
        {"=", [](const QDate& a, const QDate& b) { return a == b; }},
    };
    for (const Case& c : cases) {
        for (QDate d(2007, 1, 1); d <= QDate(2010, 12, 31); d = d.addDays(1)) {
            // The condition quotes the year, but the year function here returns an integer, and
            // SQLite does not treat 2008 and '2008' as equal. The quotes are therefore dropped;
            // the date literal is untouched because its year is followed by a hyphen.
            const QString sql =
                "select " + FiltreDate(c.op, "'" + d.toString(Qt::ISODate) + "'", pivot)
                                .replace("'2008'", "2008");
            sqlite3_stmt* st = nullptr;
            ASSERT_EQ(sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr),
                      SQLITE_OK);
            ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
            EXPECT_EQ(sqlite3_column_int(st, 0) != 0, c.expected(d, pivot))
                << c.op << " " << d.toString(Qt::ISODate).toStdString();
            sqlite3_finalize(st);
        }
    }
    sqlite3_close(db);
}
