/*
 * Provides a closed tagged union over std::variant, with matching, printing and hashing built from
 * each variant's static name, its fieldNames and its fields() tuple. A derived type passes itself
 * as Self, along with its variants, and supplies a static typeName. on<V>(f) and orElse(f) wrap
 * handlers in marker structs. maybeWhen visits the held variant and walks the handler list at
 * compile time to pick the first case for that variant, or else falls back. toString and qHash
 * both start with the type name and the variant name, then take the fields in order.
 * KORVANE_EMPTY_VARIANT stamps out a variant with no fields.
 */
#pragma once

#include "text_form.h"

#include <QLatin1StringView>

#include <array>
#include <concepts>
#include <tuple>
#include <type_traits>
#include <variant>

// A closed set of variants, each a struct with a static `name` and a `fields()` tuple, matched
// by maybeWhen:
//
//     state.maybeWhen(on<Connected>([] { return 1; }), orElse([] { return 0; }));
//
// A handler gets the variant's fields as arguments, in declaration order.

template <class Variant, class F>
struct Case
{
    F handler;
};

template <class Variant, class F>
Case<Variant, F> on(F handler)
{
    return {std::move(handler)};
}

template <class F>
struct OrElse
{
    F handler;
};

template <class F>
OrElse<F> orElse(F handler)
{
    return {std::move(handler)};
}

namespace union_detail {
template <class T, class Variant>
struct IsCaseFor : std::false_type
{
};
// Matches only a Case whose Variant is exactly the held variant's type, so handlers for other
// variants are skipped.
template <class Variant, class F>
struct IsCaseFor<Case<Variant, F>, Variant> : std::true_type
{
};

template <class T>
struct IsOrElse : std::false_type
{
};
template <class F>
struct IsOrElse<OrElse<F>> : std::true_type
{
};

// Reached when no handler matched the held variant; the orElse handler then runs with no
// arguments.
template <class R, class Variant, class Fallback>
R dispatch(const Variant &, const Fallback &fallback)
{
    return fallback.handler();
}

template <class R, class Variant, class Fallback, class First, class... Rest>
R dispatch(
    const Variant &variant, const Fallback &fallback, const First &first, const Rest &...rest)
{
    // The choice is made at compile time, and the first matching Case wins, so a later case for
    // the same variant is never reached. The trailing orElse marker is walked too, and skipped
    // here because it is no Case.
    if constexpr (IsCaseFor<First, Variant>::value)
        return std::apply(first.handler, variant.fields());
    else
        return dispatch<R>(variant, fallback, rest...);
}

// Expands to one field() call per index, left to right, pairing fieldNames[I] with the I-th value.
template <class Tuple, std::size_t... I>
void appendFields(TextForm &form, const auto &names, const Tuple &values, std::index_sequence<I...>)
{
    (form.field(QLatin1StringView(names[I]), std::get<I>(values)), ...);
}
} // namespace union_detail

template <class Self, class... Variants>
class Union
{
public:
    template <class V>
    requires(std::same_as<V, Variants> || ...) Union(V variant)
        : _value(std::move(variant))
    { }

    template <class V>
    bool is() const
    {
        return std::holds_alternative<V>(_value);
    }

    // Runs the handler of the current variant when one is given, else the orElse handler, which
    // must come last.
    template <class... Handlers>
    decltype(auto) maybeWhen(const Handlers &...handlers) const
    {
        const auto all = std::tie(handlers...);
        // The last argument is taken as the fallback, and its return type becomes the result type
        // of every case.
        const auto &fallback = std::get<sizeof...(Handlers) - 1>(all);
        static_assert(union_detail::IsOrElse<std::decay_t<decltype(fallback)>>::value,
            "maybeWhen needs orElse(...) as its last argument");
        using R = decltype(fallback.handler());
        // Each case's result is converted to R, the fallback's return type, so every handler must
        // yield something convertible to it.
        return std::visit(
            [&](const auto &variant) -> R {
                return union_detail::dispatch<R>(variant, fallback, handlers...);
            },
            _value);
    }

    // "Type.variant(field: value, ...)"
    QString toString() const
    {
        return std::visit(
            [](const auto &variant) {
                using V = std::decay_t<decltype(variant)>;
                // With typeName T and variant name v, a variant without fields prints as T.v().
                TextForm form(
                    QLatin1StringView(Self::typeName) + u'.' + QLatin1StringView(V::name));
                const auto values = variant.fields();
                union_detail::appendFields(form, V::fieldNames, values,
                    std::make_index_sequence<std::tuple_size_v<decltype(values)>> {});
                return form.done();
            },
            _value);
    }

    // Different alternatives compare unequal; the same alternative compares with that struct's own
    // operator==.
    bool operator==(const Union &) const = default;

    // The variant's name, then its fields in order.
    friend size_t qHash(const Union &value, size_t seed = 0)
    {
        // Hashing the variant name keeps two fieldless variants apart, even though both have empty
        // field lists.
        return std::visit(
            [seed](const auto &variant) {
                using V = std::decay_t<decltype(variant)>;
                return std::apply(
                    [seed](const auto &...fields) {
                        return qHashMulti(seed, QLatin1StringView(Self::typeName),
                            QLatin1StringView(V::name), fields...);
                    },
                    variant.fields());
            },
            value._value);
    }

private:
    std::variant<Variants...> _value;
};

// A variant without fields.
#define KORVANE_EMPTY_VARIANT(Type, text)                                                          \
    struct Type                                                                                    \
    {                                                                                              \
        static constexpr const char *name = text;                                                  \
        static constexpr std::array<const char *, 0> fieldNames {};                                \
        std::tuple<> fields() const { return {}; }                                                 \
        bool operator==(const Type &) const = default;                                             \
    }
