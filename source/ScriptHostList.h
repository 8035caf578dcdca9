#pragma once
// The play state's lists of script hosts (`luaArray`, `closeLuas`) as values.
// A host is no engine object, so by name each entry reads as a handle object
// that wraps it; writing such an array back keeps the hosts it holds and drops
// every other entry.
#include <vector>

#include "TambleLua.h"
#include "core/ValueArray.h"
#include "core/ValueTraits.h"

using ScriptHostList = std::vector<Ref<TambleLua>>;

class ScriptHostHandle : public Object {
public:
    explicit ScriptHostHandle(Ref<TambleLua> host) : host(std::move(host)) {}
    std::string toString() const override { return "TambleLua"; }

    Ref<TambleLua> host;
};

template <>
struct ValueTraits<ScriptHostList> {
    static constexpr FieldType type = FieldType::Array;
    static Value toValue(const ScriptHostList& hosts) {
        ArrayRef array = ValueArray::make();
        array->items.reserve(hosts.size());
        for (const auto& host : hosts) array->push(Value(makeRef<ScriptHostHandle>(host)));
        return Value(array);
    }
    static bool read(const Value& v, ScriptHostList& out) {
        out.clear();
        if (ArrayRef array = v.asArray()) {
            for (const auto& item : array->items)
                if (auto handle = item.asObject<ScriptHostHandle>(); handle && handle->host) out.push_back(handle->host);
        }
        return true;
    }
};
