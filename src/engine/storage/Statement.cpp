/*
 * Wraps one prepared SQLite statement through its cycle of binding, stepping and reading columns.
 * Values must be bound before the first Step, and columns can be read only while the last Step
 * returned true. Failures of binding and stepping go through ThrowIfFailed, which adds the SQL
 * text to SQLite's message. On destruction the handle moves back into its pool, ready for the next
 * use of the same SQL.
 */
#include "engine/storage/Statement.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include "engine/storage/StorageError.h"

namespace engine {

void StatementFinalizer::operator()(sqlite3_stmt* statement) const noexcept {
    sqlite3_finalize(statement);
}

Statement::Statement(StatementHandle handle, StatementPool* home)
    : handle_(std::move(handle)), home_(home) {}

Statement::~Statement() {
    // A moved-from Statement has no handle left to return; without a pool, the handle's own
    // deleter finalizes it.
    if (handle_ == nullptr || home_ == nullptr) {
        return;
    }
    // A statement left on a row, as after a single-row lookup, keeps its read open until it is
    // reset. The result is ignored because reset only repeats an error that Step has already
    // reported.
    sqlite3_reset(handle_.get());
    sqlite3_clear_bindings(handle_.get());
    try {
        home_->push_back(std::move(handle_));
    } catch (const std::bad_alloc&) {
        // The pool could not grow: the handle is still ours and is simply finalized.
    }
}

void Statement::BindInteger(int index, std::int64_t value) {
    ThrowIfFailed(sqlite3_bind_int64(handle_.get(), index, value));
}

void Statement::BindText(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's view may end
    // before Step runs. The explicit size means no terminating zero is needed.
    ThrowIfFailed(sqlite3_bind_text64(handle_.get(), index, value.data(), value.size(),
                                      SQLITE_TRANSIENT, SQLITE_UTF8));
}

bool Statement::Step() {
    const int resultCode = sqlite3_step(handle_.get());
    if (resultCode == SQLITE_ROW) {
        return true;
    }
    if (resultCode == SQLITE_DONE) {
        return false;
    }
    // Every code besides row and done throws here, a busy timeout included, so false from Step
    // means only that the statement finished.
    ThrowIfFailed(resultCode);
    return false;
}

void Statement::Run() {
    while (Step()) {
    }
}

std::vector<std::string> Statement::CollectTexts(int column) {
    std::vector<std::string> texts;
    while (Step()) {
        texts.push_back(Text(column));
    }
    return texts;
}

ColumnType Statement::TypeOf(int column) const {
    switch (sqlite3_column_type(handle_.get(), column)) {
        case SQLITE_INTEGER:
            return ColumnType::Integer;
        case SQLITE_FLOAT:
            return ColumnType::Real;
        case SQLITE_TEXT:
            return ColumnType::Text;
        case SQLITE_BLOB:
            return ColumnType::Blob;
        default:
            return ColumnType::Null;
    }
}

std::int64_t Statement::Integer(int column) const {
    return sqlite3_column_int64(handle_.get(), column);
}

std::string Statement::Text(int column) const {
    // The pointer must be fetched before the size: fetching it may convert the value to text.
    const unsigned char* text = sqlite3_column_text(handle_.get(), column);
    const int size = sqlite3_column_bytes(handle_.get(), column);
    // A NULL column gives a null pointer and becomes an empty string.
    if (text == nullptr) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

void Statement::ThrowIfFailed(int resultCode) const {
    if (resultCode == SQLITE_OK) {
        return;
    }
    // The message belongs to the connection's latest call, so it must be read before anything else
    // uses that connection.
    sqlite3* connection = sqlite3_db_handle(handle_.get());
    throw StorageError(resultCode, fmt::format("{} (in \"{}\")", sqlite3_errmsg(connection),
                                               sqlite3_sql(handle_.get())));
}

}  // namespace engine
