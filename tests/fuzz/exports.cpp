// Turns the declared type of each export into the storage for its arguments and a call.

#include <array>
#include <tuple>
#include <type_traits>

#include "frame/complex.h"
#include "fuzz/arguments.h"
#include "fuzz/members.h"
#include "fuzz/rules.h"
#include "platform/type_code.h"

namespace quern::fuzz {
namespace {

// NextParameter and Bind must alternate, since rules are looked up under the name that
// NextParameter set. The Bind overloads call each other to get from a pointer or record down to
// its numbers and arrays, which become leaves.
struct Binder {
  // Flattens an element into its numbers. A record of an int32_t and a double gives offsets 0 and
  // 8 where a double is aligned to 8 bytes.
  template <class T>
  static void AddFields(T& value, const void* element, std::vector<Field>* fields) {
    if constexpr (std::is_arithmetic_v<T>) {
      const size_t offset = reinterpret_cast<const char*>(&value) - static_cast<const char*>(element);
      fields->push_back({offset, sizeof(T), std::is_floating_point_v<T>});
    } else if constexpr (kIsComplex<T>) {
      AddFields(value.re, element, fields);
      AddFields(value.im, element, fields);
    } else {
      ForEachMember(value, [=](auto& member) { AddFields(member, element, fields); });
    }
  }

  template <class Element>
  Leaf& AddLeaf(void* address) {
    // The address of an array is that of its handle, not of its elements. The reference returned
    // is good until the next leaf is added, which may move the vector.
    Leaf& leaf = arguments.leaves.emplace_back(Leaf{parameter, address, {}, sizeof(Element)});
    leaf.place = arguments.leaves.size() - 1;
    Element prototype{};
    AddFields(prototype, &prototype, &leaf.fields);
    return leaf;
  }

  template <class T, int Rank>
  void Bind(ArrayHandle<T, Rank>& handle) {
    Leaf& leaf = AddLeaf<T>(&handle);
    leaf.rank = Rank;
    leaf.type_code = TypeCodeOf<T>();
  }

  // A slot, which the host keeps for the library and which starts null.
  template <class T>
  void Bind(T**& slot) {
    slot = arguments.New<T*>();
    if constexpr (requires { TransformUnreserveProc(slot); }) {
      arguments.releases.push_back([slot] { TransformUnreserveProc(slot); });
    }
  }

  template <class T, int Rank>
  void Bind(ArrayHandle<T, Rank>*& pointer) {
    Bind(*(pointer = arguments.New<ArrayHandle<T, Rank>>()));
  }

  template <class T, int Rank>
  void Bind(const ArrayHandle<T, Rank>*& pointer) {
    Bind(const_cast<ArrayHandle<T, Rank>*&>(pointer));
  }

  template <class T>
  void Bind(T*& pointer) {
    // A pointer to a type without a definition stays null, as the tuple initialised it.
    if constexpr (requires { sizeof(T); }) {
      const bool is_buffer = Has(export_name, parameter, kBuffer);
      auto* target = arguments.New<std::remove_const_t<T>>(is_buffer ? kBufferLength : 1);
      pointer = target;
      if constexpr (std::is_same_v<T, ErrorCode>) {
        // It gets no leaf and so no gene: Trial::Call fills it and reads the status from it.
        if (parameter == "errorOut") {
          arguments.error_out = target;
          return;
        }
      }
      Bind(*target);
      // This is the leaf that Bind has just added for the first element.
      if (is_buffer) arguments.leaves.back().buffer_length = kBufferLength;
    }
  }

  template <class T>
  void Bind(T& value) {
    if constexpr (std::is_arithmetic_v<T> || kIsComplex<T>) {
      AddLeaf<T>(&value);
    } else {
      // The members share the name of their parameter, so a rule for it covers them all.
      ForEachMember(value, [this](auto& member) { this->Bind(member); });
    }
  }

  // Takes the name of the next parameter from the text of the declaration.
  void NextParameter() {
    // From "const double* x, int32_t n" this takes x and then n. A comma inside a type would put
    // names and values out of step.
    const std::string_view declaration = declarations.substr(0, declarations.find(','));
    declarations.remove_prefix(std::min(declaration.size() + 1, declarations.size()));
    parameter = declaration.substr(declaration.find_last_of(" *") + 1);
  }

  Arguments& arguments;
  std::string_view export_name;
  std::string_view declarations;
  std::string_view parameter = {};
};

template <class Result>
int32_t StatusOf(Result result) {
  if constexpr (std::is_pointer_v<Result>) {
    // Noted before the table is destroyed, while the pointer is still valid.
    const bool made = result != nullptr;
    if constexpr (requires { destroy_qxfft_table(result); }) destroy_qxfft_table(result);
    return made ? kOk : kErrOutOfMemory;
  } else {
    return result;
  }
}

template <class Result, class... Parameters>
Export Describe(Result (*function)(Parameters...), const char* domain, const char* name, const char* declarations) {
  return {domain, name, [=](Arguments& arguments) {
            Binder binder{arguments, name, declarations};
            // The tuple is kept in the arguments because later calls read it again, after its
            // leaves have been changed in place.
            auto* values = arguments.New<std::tuple<Parameters...>>();
            std::apply([&binder](auto&... value) { ((binder.NextParameter(), binder.Bind(value)), ...); }, *values);
            arguments.call = [=]() -> int32_t {
              if constexpr (std::is_void_v<Result>) {
                std::apply(function, *values);
                return kOk;
              } else {
                return StatusOf(std::apply(function, *values));
              }
            };
          }};
}

}  // namespace

// The first gene of a genome holds an index into this list, so another order makes an old genome
// call another export.
const std::vector<Export>& Exports() {
  static const std::vector<Export> exports = {
#include "exports.inc"
  };
  return exports;
}

}  // namespace quern::fuzz
