#pragma once
// Thin RAII helpers over SQLite for this module's sources. Every value reaches SQL through a bound
// parameter; the SQL text is always a constant of ours.
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::sqlite {

class Statement {
public:
    Statement() = default;
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Returns the SQLite result code; `out` holds the statement on SQLITE_OK.
    static int Prepare(sqlite3* db, const char* sql, Statement& out);

    bool Valid() const { return m_stmt != nullptr; }
    void Reset();
    void BindText(int index, std::string_view text);
    void BindInt(int index, std::int64_t value);
    void BindDouble(int index, double value);
    int Step();

    int ColumnType(int column) const;
    std::string ColumnText(int column) const;
    std::int64_t ColumnInt(int column) const;
    double ColumnDouble(int column) const;

private:
    sqlite3_stmt* m_stmt = nullptr;
};

// Runs constant SQL without parameters; returns the result code.
int Exec(sqlite3* db, const char* sql);

}  // namespace engine::sqlite
