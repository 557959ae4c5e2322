#pragma once
// CYCLONE_JSON_FIELDS, the one line a record class lists its JSON fields
// with, on its own: a record's header needs only this, and the serializer
// (with the JSON library behind it) is compiled where records are written
// and read, not in every file that uses one. See JsonSerializer.hpp.

// Declares the record's JSON fields, in declaration order. Place it in the
// class body (any access section); it defines hidden friends, found only for
// this type. Up to 16 fields.
#define CYCLONE_JSON_FIELDS(Type, ...)                                         \
  template <class CycloneVisit>                                                \
  friend void CycloneJsonVisitFields(Type& self, CycloneVisit&& visit) {       \
    CYCLONE_JSON_FOR_EACH(CYCLONE_JSON_VISIT_FIELD, __VA_ARGS__)               \
  }                                                                            \
  template <class CycloneVisit>                                                \
  friend void CycloneJsonVisitFields(const Type& self, CycloneVisit&& visit) { \
    CYCLONE_JSON_FOR_EACH(CYCLONE_JSON_VISIT_FIELD, __VA_ARGS__)               \
  }

#define CYCLONE_JSON_VISIT_FIELD(name) visit(#name, self.name);

// CYCLONE_JSON_FOR_EACH(M, a, b, c) expands to M(a) M(b) M(c).
#define CYCLONE_JSON_FE1(M, a) M(a)
#define CYCLONE_JSON_FE2(M, a, ...) M(a) CYCLONE_JSON_FE1(M, __VA_ARGS__)
#define CYCLONE_JSON_FE3(M, a, ...) M(a) CYCLONE_JSON_FE2(M, __VA_ARGS__)
#define CYCLONE_JSON_FE4(M, a, ...) M(a) CYCLONE_JSON_FE3(M, __VA_ARGS__)
#define CYCLONE_JSON_FE5(M, a, ...) M(a) CYCLONE_JSON_FE4(M, __VA_ARGS__)
#define CYCLONE_JSON_FE6(M, a, ...) M(a) CYCLONE_JSON_FE5(M, __VA_ARGS__)
#define CYCLONE_JSON_FE7(M, a, ...) M(a) CYCLONE_JSON_FE6(M, __VA_ARGS__)
#define CYCLONE_JSON_FE8(M, a, ...) M(a) CYCLONE_JSON_FE7(M, __VA_ARGS__)
#define CYCLONE_JSON_FE9(M, a, ...) M(a) CYCLONE_JSON_FE8(M, __VA_ARGS__)
#define CYCLONE_JSON_FE10(M, a, ...) M(a) CYCLONE_JSON_FE9(M, __VA_ARGS__)
#define CYCLONE_JSON_FE11(M, a, ...) M(a) CYCLONE_JSON_FE10(M, __VA_ARGS__)
#define CYCLONE_JSON_FE12(M, a, ...) M(a) CYCLONE_JSON_FE11(M, __VA_ARGS__)
#define CYCLONE_JSON_FE13(M, a, ...) M(a) CYCLONE_JSON_FE12(M, __VA_ARGS__)
#define CYCLONE_JSON_FE14(M, a, ...) M(a) CYCLONE_JSON_FE13(M, __VA_ARGS__)
#define CYCLONE_JSON_FE15(M, a, ...) M(a) CYCLONE_JSON_FE14(M, __VA_ARGS__)
#define CYCLONE_JSON_FE16(M, a, ...) M(a) CYCLONE_JSON_FE15(M, __VA_ARGS__)
#define CYCLONE_JSON_PICK(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, \
                          NAME, ...)                                                             \
  NAME
#define CYCLONE_JSON_FOR_EACH(M, ...)                                                           \
  CYCLONE_JSON_PICK(__VA_ARGS__, CYCLONE_JSON_FE16, CYCLONE_JSON_FE15, CYCLONE_JSON_FE14,       \
                    CYCLONE_JSON_FE13, CYCLONE_JSON_FE12, CYCLONE_JSON_FE11, CYCLONE_JSON_FE10, \
                    CYCLONE_JSON_FE9, CYCLONE_JSON_FE8, CYCLONE_JSON_FE7, CYCLONE_JSON_FE6,     \
                    CYCLONE_JSON_FE5, CYCLONE_JSON_FE4, CYCLONE_JSON_FE3, CYCLONE_JSON_FE2,     \
                    CYCLONE_JSON_FE1, unused)                                                   \
  (M, __VA_ARGS__)
