// One use of a prepared SQL statement. While it lives it holds the statement; when it dies it
// hands the statement back to the pool it came from, reset and unbound (or finalizes it when it
// came from no pool). It must not outlive the Database that prepared it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3_stmt;

namespace engine {

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const noexcept;
};
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
// Prepared statements of one SQL text that are not in use right now.
using StatementPool = std::vector<StatementHandle>;

enum class ColumnType { Integer, Real, Text, Blob, Null };

class Statement {
public:
    // home may be null: the statement is then finalized instead of being handed back.
    Statement(StatementHandle handle, StatementPool* home);
    ~Statement();
    Statement(Statement&& other) noexcept = default;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, as in the SQL text (?1, ?2, ...). Values are copied.
    void BindInteger(int index, std::int64_t value);
    void BindText(int index, std::string_view value);

    // Advances to the next row: true when a row can be read, false when the statement is done.
    // Throws StorageError when SQLite reports an error.
    bool Step();
    // Runs the statement to its end, ignoring any rows.
    void Run();
    // Runs the statement to its end and collects one column of every row as text.
    std::vector<std::string> CollectTexts(int column);

    // Columns of the current row count from 0.
    ColumnType TypeOf(int column) const;
    std::int64_t Integer(int column) const;
    std::string Text(int column) const;

private:
    void ThrowIfFailed(int resultCode) const;

    StatementHandle handle_;
    StatementPool* home_;
};

}  // namespace engine
