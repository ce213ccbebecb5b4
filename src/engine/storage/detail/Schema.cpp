/*
 * Compares an open SQLite database with a fixed description of its tables and creates those that
 * are missing. Both jobs are driven by kTables: FindSchemaProblem checks the columns listed there,
 * and CreateMissingTables runs the SQL stored beside them. CreateMissingTables does no checking of
 * its own, and IF NOT EXISTS leaves a table of the wrong shape as it is, so FindSchemaProblem has
 * to come first.
 */
#include "engine/storage/detail/Schema.h"

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace engine::detail {
namespace {

// "DLVE": tells our saves apart from other SQLite files that end up at the same path.
constexpr std::int64_t kApplicationId = 0x444C5645;

// Describes an expected column as well as one read from the database. It holds views only, so the
// text must outlive it.
struct ColumnShape {
    std::string_view name;
    std::string_view type;
    bool notNull;
    bool primaryKey;
};

struct TableShape {
    std::string_view name;
    std::string_view createSql;
    // In the order the columns are declared, because the check compares them by position.
    std::span<const ColumnShape> columns;
};

// STRICT keeps every value exactly as bound: without it a text value such as "12" in a column of
// numeric affinity would silently turn into a number.
constexpr std::array kKeyValueColumns{
    ColumnShape{"key", "TEXT", true, true},
    ColumnShape{"value_type", "TEXT", true, false},
    ColumnShape{"value", "ANY", true, false},
};
constexpr std::array kPreferenceColumns{
    ColumnShape{"key", "TEXT", true, true},
    ColumnShape{"value", "INTEGER", true, false},
};
// Each entry states its columns twice, in the SQL and in the array. They must change together, or
// a table just created would fail the next check.
constexpr std::array kTables{
    TableShape{"key_values",
               "CREATE TABLE IF NOT EXISTS key_values (key TEXT NOT NULL PRIMARY KEY, "
               "value_type TEXT NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID",
               kKeyValueColumns},
    TableShape{"preferences",
               "CREATE TABLE IF NOT EXISTS preferences (key TEXT NOT NULL PRIMARY KEY, "
               "value INTEGER NOT NULL) STRICT, WITHOUT ROWID",
               kPreferenceColumns},
};

// Both sides of the comparison are rendered by this one function, so a mismatch always shows in
// the message. The key column becomes "key TEXT NOT NULL PRIMARY KEY".
std::string Describe(const ColumnShape& column) {
    return fmt::format("{} {}{}{}", column.name, column.type, column.notNull ? " NOT NULL" : "",
                       column.primaryKey ? " PRIMARY KEY" : "");
}

std::int64_t ApplicationId(Connection& connection) {
    Statement statement(connection.Prepare("PRAGMA application_id"), nullptr);
    // SQLite reports 0 for a file whose id was never set, so 0 means unmarked.
    return statement.Step() ? statement.Integer(0) : 0;
}

bool HasAnyTable(Connection& connection) {
    // SQLite's internal tables start with "sqlite_" and do not count. The underscore is escaped
    // because LIKE would otherwise let it match any character.
    Statement statement(connection.Prepare("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND "
                                           "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' LIMIT 1"),
                        nullptr);
    return statement.Step();
}

std::optional<std::string> FindTableProblem(Connection& connection, const TableShape& table) {
    Statement statement(
        connection.Prepare("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?1)"),
        nullptr);
    statement.BindText(1, table.name);
    std::size_t count = 0;
    while (statement.Step()) {
        // Tested before indexing, so that an extra column is reported instead of read past the end
        // of the span.
        if (count == table.columns.size()) {
            return fmt::format("table {} has more columns than expected", table.name);
        }
        const ColumnShape& expected = table.columns[count];
        // These strings own the text that the views in `found` point to, so they must live until
        // the message is built.
        const std::string name = statement.Text(0);
        const std::string type = statement.Text(1);
        // pk is the column's position within the primary key, counted from 1, and 0 for other
        // columns.
        const ColumnShape found{name, type, statement.Integer(2) != 0, statement.Integer(3) != 0};
        if (Describe(found) != Describe(expected)) {
            return fmt::format("column {} of table {} is \"{}\", expected \"{}\"", count + 1,
                               table.name, Describe(found), Describe(expected));
        }
        ++count;
    }
    // No columns at all means the table is missing, which is fine: it will be created.
    if (count != 0 && count != table.columns.size()) {
        return fmt::format("table {} has fewer columns than expected", table.name);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> FindSchemaProblem(Connection& connection) {
    const std::int64_t applicationId = ApplicationId(connection);
    if (applicationId != kApplicationId && applicationId != 0) {
        return fmt::format("the file belongs to another application (application id {:#x})",
                           applicationId);
    }
    // Unmarked and without tables is a new file; unmarked with tables was filled by something
    // else. Once the id is ours, tables not listed in kTables are ignored.
    if (applicationId == 0 && HasAnyTable(connection)) {
        return "the file holds another application's tables";
    }
    for (const TableShape& table : kTables) {
        if (std::optional<std::string> problem = FindTableProblem(connection, table)) {
            return problem;
        }
    }
    return std::nullopt;
}

void CreateMissingTables(Connection& connection) {
    // IMMEDIATE takes the write lock at the start, so a competing writer is met here and not
    // halfway through the statements.
    std::string sql = "BEGIN IMMEDIATE;";
    for (const TableShape& table : kTables) {
        sql += table.createSql;
        sql += ';';
    }
    sql += fmt::format("PRAGMA application_id = {};COMMIT;", kApplicationId);
    try {
        connection.Execute(sql);
    } catch (...) {
        // Leave no transaction open behind a failed statement; ROLLBACK fails harmlessly when
        // SQLite already rolled back on its own.
        try {
            connection.Execute("ROLLBACK");
        } catch (const std::exception&) {
        }
        // Passes on the original failure, not the one from ROLLBACK.
        throw;
    }
}

}  // namespace engine::detail
