/*
 * Owns one prepared SQLite statement and finalizes it when the owner dies or is assigned over.
 * Prepare fills a Statement, the bind calls set its parameters, Step runs it or advances to the
 * next row, and the column calls read that row. Reset must come before the next round of binding.
 */
#include "engine/prefs/SqliteStatement.h"

#include <utility>

namespace engine::sqlite {

Statement::~Statement() {
    if (m_stmt != nullptr) sqlite3_finalize(m_stmt);
}

Statement::Statement(Statement&& other) noexcept : m_stmt(std::exchange(other.m_stmt, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    // A self-move would otherwise finalize the statement and then store the dangling pointer back.
    if (this != &other) {
        if (m_stmt != nullptr) sqlite3_finalize(m_stmt);
        m_stmt = std::exchange(other.m_stmt, nullptr);
    }
    return *this;
}

int Statement::Prepare(sqlite3* db, const char* sql, Statement& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        if (stmt != nullptr) sqlite3_finalize(stmt);
        return rc;
    }
    // Finalizes what out held before; a failed prepare has already returned, leaving out as it
    // was.
    out = Statement();
    out.m_stmt = stmt;
    return SQLITE_OK;
}

// sqlite3_reset keeps the bound values, so they are cleared separately; a parameter not bound
// again is then NULL.
void Statement::Reset() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

void Statement::BindText(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may die before the step.
    // An empty view may have no data pointer, which SQLite would read as NULL instead of "".
    const char* data = text.empty() ? "" : text.data();
    sqlite3_bind_text64(m_stmt, index, data, text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void Statement::BindInt(int index, std::int64_t value) { sqlite3_bind_int64(m_stmt, index, value); }

void Statement::BindDouble(int index, double value) { sqlite3_bind_double(m_stmt, index, value); }

int Statement::Step() { return sqlite3_step(m_stmt); }

int Statement::ColumnType(int column) const { return sqlite3_column_type(m_stmt, column); }

std::string Statement::ColumnText(int column) const {
    // Text is fetched first because that may convert the value to UTF-8, and the byte count must
    // describe the converted form.
    const unsigned char* text = sqlite3_column_text(m_stmt, column);
    int bytes = sqlite3_column_bytes(m_stmt, column);
    // A NULL column reads as an empty string, so telling the two apart takes ColumnType, called
    // before this.
    if (text == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
}

std::int64_t Statement::ColumnInt(int column) const { return sqlite3_column_int64(m_stmt, column); }

double Statement::ColumnDouble(int column) const { return sqlite3_column_double(m_stmt, column); }

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

}  // namespace engine::sqlite
