#pragma once
// One description per record: its fields, each with the table column it lives in, the key the
// client reads it under, and the member of the C++ row that holds it. The description drives the
// row mapping (columns of SELECT/INSERT/UPDATE/upsert and reading them, store/record_rows.hpp),
// the JSON writer (records/record_json.hpp) and the record's schema in the API document
// (records/record_schema.hpp), so adding a field means adding one line here (plus a migration).
//
//   const Record<StatusRow>& status_record() {
//     static const Record<StatusRow> record{"Status", {
//         field<&StatusRow::id>("id", "id", Stored::Key),
//         field<&StatusRow::name>("name", "name"),
//         field<&StatusRow::list_id>("list_id", "listId"),
//     }};
//     return record;
//   }
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace tuvo::records {

// How a field is kept in its table.
enum class Stored {
  Column,    // written by inserts and updates
  Key,       // written by inserts; identifies the row in updates
  Created,   // written by inserts only
  Computed,  // read through an expression (`expression`), never written
  None,      // not in the table (the writer or the read supplies it)
};

// What the value means on the wire, beyond its C++ type.
enum class Wire {
  Plain,
  Instant,   // text "YYYY-MM-DDTHH:MM:SS.mmmZ"
  JsonText,  // stored JSON text, written as it is (`schema` says its shape)
  Presence,  // an optional value the client sees only as true (present) or false
};

// Reading and writing one member of a row, possibly nested (`row.task.title`).
template <class Row, class T>
struct Slot {
  const T& (*get)(const Row&);
  T& (*ref)(Row&);
};

template <class Row, auto... Path>
struct MemberPath {
  static const auto& get(const Row& row) { return (row.*....*Path); }
  static auto& ref(Row& row) { return (row.*....*Path); }
};

template <class Row>
using Access =
    std::variant<Slot<Row, std::string>, Slot<Row, std::optional<std::string>>, Slot<Row, int>,
                 Slot<Row, long long>, Slot<Row, std::optional<long long>>, Slot<Row, double>,
                 Slot<Row, bool>>;

template <class Row>
struct Field {
  std::string_view column;  // table column; empty when not stored
  std::string_view name;    // the record's key; empty when the client never sees it
  Access<Row> access;
  Stored stored = Stored::Column;
  Wire wire = Wire::Plain;
  std::string_view schema = {};      // JSON Schema text when the C++ type does not say enough
  std::string_view expression = {};  // for Stored::Computed: the SELECT expression
  // For a boolean kept in a text column as one of two words (see `flag_word`).
  std::string_view true_word = {};
  std::string_view false_word = {};

  bool sent() const { return !name.empty(); }
  bool nullable() const {
    return std::holds_alternative<Slot<Row, std::optional<std::string>>>(access) ||
           std::holds_alternative<Slot<Row, std::optional<long long>>>(access);
  }
};

template <class Row>
struct Record {
  std::string_view name;  // the schema's name ("Task")
  std::vector<Field<Row>> fields;
  // Keys the record's writer adds from outside the row (a node's "children", a count the read
  // brings): they appear in the schema too.
  struct Extra {
    std::string_view name;
    std::string_view schema;  // JSON Schema text
    bool always = true;       // false: sent only in some records
  };
  std::vector<Extra> extra = {};
  // A record the client reads as the entries of one object, {"<key>": <value>, …} (a user's
  // preferences, the view state of each list): the names of the fields giving an entry's key and
  // its value. Empty for a record read as an object of its own.
  std::string_view map_key = {};
  std::string_view map_value = {};

  bool is_map() const { return !map_key.empty(); }
  const Field<Row>* find(std::string_view field_name) const {
    for (const auto& f : fields) {
      if (f.name == field_name) return &f;
    }
    return nullptr;
  }
};

namespace detail {
template <class M>
struct MemberOf;
template <class C, class T>
struct MemberOf<T C::*> {
  using Class = C;
  using Type = T;
};
}  // namespace detail

// A field held directly in the row: field<&StatusRow::name>("name", "name").
// A nested one: field<&TaskRead::task, &TaskRow::title>("title", "title").
template <auto First, auto... Rest>
auto field(std::string_view column, std::string_view name, Stored stored = Stored::Column,
           Wire wire = Wire::Plain, std::string_view schema = {}) {
  using Row = typename detail::MemberOf<decltype(First)>::Class;
  using Path = MemberPath<Row, First, Rest...>;
  using T = std::remove_cvref_t<decltype(Path::ref(std::declval<Row&>()))>;
  Field<Row> out;
  out.column = column;
  out.name = name;
  out.access = Slot<Row, T>{&Path::get, &Path::ref};
  out.stored = stored;
  out.wire = wire;
  out.schema = schema;
  return out;
}

// A boolean kept in a text column as `true_word` or `false_word` (a list's kind, "folder" or
// "list"): flag_word<&ListRow::is_folder>("kind", "isFolder", "folder", "list", Stored::Created).
template <auto First, auto... Rest>
auto flag_word(std::string_view column, std::string_view name, std::string_view true_word,
               std::string_view false_word, Stored stored = Stored::Column) {
  auto out = field<First, Rest...>(column, name, stored);
  out.true_word = true_word;
  out.false_word = false_word;
  return out;
}

// A field the read computes with `expression` (a count, a joined column).
template <auto First, auto... Rest>
auto computed(std::string_view expression, std::string_view column, std::string_view name) {
  auto out = field<First, Rest...>(column, name, Stored::Computed);
  out.expression = expression;
  return out;
}

}  // namespace tuvo::records
