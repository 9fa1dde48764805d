// Tests of the property registry: tables by class name, inheritance, typed
// access for every kind, enumeration and set texts, defaults and the stored
// test, and the mistakes registration catches.
#include "platform/classes/PropInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "platform/classes/Component.h"
#include "platform/classes/IdentMaps.h"
#include "platform/classes/PropertyTable.h"
#include "platform/text/CodePage.h"

namespace plat {
namespace {

// Enumerator order must match the name list in TypeAlignment, because the ordinal channel casts
// the stored index straight to TAlignment; taCenter is index 2.
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
// A function-local static builds the type description once and keeps it alive for the whole run,
// so every property registered with it can refer to the same object.
const TTypeInfo& TypeAlignment() {
  static const TTypeInfo t =
      TTypeInfo::Enumeration("TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});
  return t;
}

// A plain enum, so enumerators convert to int for shifts. With the element range starting at 0,
// each enumerator's value is also its bit number in the set mask.
enum TColumnOption { coAllowClick, coDraggable, coEnabled, coParentColor, coVisible };
const TTypeInfo& TypeColumnOption() {
  static const TTypeInfo t = TTypeInfo::Enumeration(
      "TColumnOption", {"coAllowClick", "coDraggable", "coEnabled", "coParentColor", "coVisible"});
  return t;
}
// SetOf keeps a pointer to the element type, and the static element outlives this set type. The
// element range 0..4 makes the set one byte wide.
const TTypeInfo& TypeColumnOptions() {
  static const TTypeInfo t = TTypeInfo::SetOf("TColumnOptions", TypeColumnOption());
  return t;
}
// Bits 0, 2 and 4 give 1 + 4 + 16 = 21 (0b10101). The Options field starts at this value and
// registers it as its default.
constexpr uint32_t kDefaultOptions = 1u << coAllowClick | 1u << coEnabled | 1u << coVisible;

// The object-valued property's class. Assign copies only size from another TFontLike and hands any
// other source to the base class.
class TFontLike : public TPersistent {
 public:
  const char* ClassName() const override { return "TFontLike"; }
  void Assign(const TPersistent* source) override {
    if (auto* f = dynamic_cast<const TFontLike*>(source)) {
      size = f->size;
      return;
    }
    TPersistent::Assign(source);
  }
  int size = 8;
};
// A tkClass type with no range or names, as Plain requires.
const TTypeInfo& TypeFontLike() {
  static const TTypeInfo t = TTypeInfo::Plain("TFontLike", tkClass);
  return t;
}

// Each public field backs one registered property, so the setter lambdas and the tests can reach
// it directly.
class TSample : public TComponent {
 public:
  explicit TSample(TComponent* owner) : TComponent(owner) {}
  const char* ClassName() const override { return "TSample"; }

  bool Down() const { return down; }
  void SetDown(bool value) { down = value; }
  int ItemIndex() const { return itemIndex; }
  void SetItemIndex(int value) { itemIndex = value; }
  TAlignment Alignment() const { return alignment; }
  void SetAlignment(TAlignment value) { alignment = value; }
  // Returns the owned object itself, not a copy.
  TFontLike* Font() const { return font_.get(); }
  // Copies the argument into the owned font through Assign. The property keeps its own object, and
  // the caller keeps ownership of the argument.
  void SetFont(TFontLike* value) { font_->Assign(value); }
  // Always 3. It is registered with a getter only, so the property is read-only.
  int Count() const { return 3; }

  bool down = false;
  int itemIndex = -1;
  TAlignment alignment = TAlignment::taLeftJustify;
  uint32_t options = kDefaultOptions;
  char letter = 'a';
  char16_t wideLetter = u'b';
  double ratio = 0;
  long double amount = 0;
  int64_t big = 0;
  std::string caption;
  std::u16string text;
  Variant varValue;
  // color and parentColor work as a pair: writing Color through the property clears parentColor,
  // and that switches on Color's stored test.
  TColor color = clWindow;
  bool parentColor = true;
  int hidden = 0;
  std::function<void(TComponent*)> OnChange;

 private:
  std::unique_ptr<TFontLike> font_ = std::make_unique<TFontLike>();
};

// Registers TSample's table as extending TComponent's. The Add calls below fix the order in which
// TSample's own properties appear in lists.
QV_PUBLISHED_PROPERTIES(TSample, TComponent) {
  props.Add("Down", TypeBoolean(), &TSample::Down, &TSample::SetDown).Default(0);
  props.Add("ItemIndex", TypeInteger(), &TSample::ItemIndex, &TSample::SetItemIndex).Default(-1);
  props.Add("Alignment", TypeAlignment(), &TSample::Alignment, &TSample::SetAlignment).Default(0);
  // A pointer to a uint32_t data member serves as getter, so the value goes through the int64
  // ordinal channel as a bit mask.
  props.Add("Options", TypeColumnOptions(), &TSample::options, [](TSample& s, uint32_t v) {
    s.options = v;
  }).Default(kDefaultOptions);
  // No Default call here, so the property reports no default. Caption and Big below are the same.
  props.Add("Letter", TypeAnsiChar(), &TSample::letter, [](TSample& s, char c) { s.letter = c; });
  props.Add("WideLetter", TypeWideChar(), &TSample::wideLetter,
            [](TSample& s, char16_t c) { s.wideLetter = c; });
  props.Add("Ratio", TypeDouble(), &TSample::ratio, [](TSample& s, double v) { s.ratio = v; });
  props.Add("Amount", TypeExtended(), &TSample::amount,
            [](TSample& s, long double v) { s.amount = v; });
  props.Add("Big", TypeInt64(), &TSample::big, [](TSample& s, int64_t v) { s.big = v; });
  props.Add("Caption", TypeAnsiString(), &TSample::caption,
            [](TSample& s, const std::string& v) { s.caption = v; });
  props.Add("Text", TypeString(), &TSample::text,
            [](TSample& s, const std::u16string& v) { s.text = v; });
  props.Add("Value", TypeVariant(), &TSample::varValue,
            [](TSample& s, Variant v) { s.varValue = v; });
  // Member-function getter and setter. The pointer-to-TPersistent result selects the object
  // channel, whose setter throws EInvalidCast for objects that are not TFontLike.
  props.Add("Font", TypeFontLike(), &TSample::Font, &TSample::SetFont);
  // Besides storing the value, the setter clears parentColor. The StoredIf test then reports Color
  // as stored only once it has been set away from the parent colour.
  props.Add("Color", TypeColor(), &TSample::color, [](TSample& s, TColor c) {
    s.color = c;
    s.parentColor = false;
  }).Default(clWindow).StoredIf([](const TSample& s) { return !s.parentColor; });
  props.Add("ParentColor", TypeBoolean(), &TSample::parentColor,
            [](TSample& s, bool v) { s.parentColor = v; }).Default(1);
  // The getter-only Add passes a null setter, so HasWriter is false and writes throw.
  props.Add("Count", TypeInteger(), &TSample::Count);
  // Stored(false) excludes the property from storing whatever its value.
  props.Add("Hidden", TypeInteger(), &TSample::hidden, [](TSample& s, int v) { s.hidden = v; })
      .Stored(false);
  // AddEvent builds its own tkMethod type named TNotifyEvent and reads and writes the
  // std::function member through std::any.
  props.AddEvent("OnChange", "TNotifyEvent", &TSample::OnChange);
}

class TSampleEx : public TSample {
 public:
  explicit TSampleEx(TComponent* owner) : TSample(owner) {}
  const char* ClassName() const override { return "TSampleEx"; }
  int extra = 0;
};

// Extends TSample's table. Extra is new. ItemIndex is redeclared only to change its default from
// -1 to 0.
QV_PUBLISHED_PROPERTIES(TSampleEx, TSample) {
  props.Add("Extra", TypeInteger(), &TSampleEx::extra, [](TSampleEx& s, int v) { s.extra = v; });
  props.Add("ItemIndex", TypeInteger(), &TSampleEx::ItemIndex, &TSampleEx::SetItemIndex)
      .Default(0);
}

// Not registered: has no table of its own.
class TLoose : public TPersistent {
 public:
  const char* ClassName() const override { return "TLoose"; }
};

// Throws instead of returning null, so a missing property fails the test loudly and callers get a
// usable reference.
const TPropInfo& Prop(const TPersistent& o, const char* name) {
  const TPropInfo* p = GetPropInfo(o, name);
  if (!p) throw std::runtime_error(std::string("no property ") + name);
  return *p;
}

// Keeps the list's order so tests can compare positions.
std::vector<std::string> Names(const std::vector<const TPropInfo*>& list) {
  std::vector<std::string> names;
  for (const TPropInfo* p : list) names.push_back(p->Name());
  return names;
}

// Lookup by class name ignores case ("tsampleex", "tpersistent"). PropertyCount counts only the
// class's own entries, so TSampleEx has 2: Extra and the redeclared ItemIndex.
TEST(PropInfo, TablesAreFoundByClassNameAndExtendTheirParents) {
  const TPropClass* cls = FindPropClass("tsampleex");
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(cls->ClassName(), "TSampleEx");
  EXPECT_EQ(cls->Parent(), FindPropClass("TSample"));
  EXPECT_TRUE(cls->InheritsFrom("TComponent"));
  EXPECT_TRUE(cls->InheritsFrom("tpersistent"));
  EXPECT_FALSE(FindPropClass("TSample")->InheritsFrom("TSampleEx"));
  EXPECT_EQ(cls->PropertyCount(), 2);
  EXPECT_EQ(FindPropClass("TNoSuchClass"), nullptr);

  // GetPropClass finds the table from the object's class. An unregistered class yields null, and
  // property lookup on it returns null rather than throwing.
  TSampleEx ex(nullptr);
  EXPECT_EQ(GetPropClass(ex), cls);
  TLoose loose;
  EXPECT_EQ(GetPropClass(loose), nullptr);
  EXPECT_EQ(GetPropInfo(loose, "Name"), nullptr);
}

TEST(PropInfo, LookupIgnoresCaseAndKeepsTheDeclaredName) {
  TSample s(nullptr);
  // Matching ignores case, but Name() returns the spelling used at registration. Name itself comes
  // from an ancestor's table.
  EXPECT_EQ(Prop(s, "itemindex").Name(), "ItemIndex");
  EXPECT_EQ(Prop(s, "NAME").Name(), "Name");
  // A subclass's property is not visible from the base class; an empty name matches nothing.
  EXPECT_EQ(GetPropInfo(s, "Extra"), nullptr);
  EXPECT_EQ(GetPropInfo(s, ""), nullptr);
}

TEST(PropInfo, PropertyListsPutAncestorsFirstAndRedeclaredOnesInPlace) {
  const TPropClass& ex = *FindPropClass("TSampleEx");
  const auto list = Names(GetPropList(ex));
  // 21 = 18 TSample entries + Extra + 2 inherited above TSample (Name and Tag). The redeclared
  // ItemIndex replaces TSample's rather than adding a 22nd entry.
  ASSERT_EQ(list.size(), 21u);
  EXPECT_EQ(std::vector<std::string>(list.begin(), list.begin() + 4),
            (std::vector<std::string>{"Name", "Tag", "Down", "ItemIndex"}));
  EXPECT_EQ(list.back(), "Extra");
  // Index 3 is ItemIndex. TSampleEx's list carries the redeclared entry with default 0, while
  // TSample's list still carries -1.
  EXPECT_EQ(GetPropList(ex)[3]->Default(), 0);
  EXPECT_EQ(GetPropList(*FindPropClass("TSample"))[3]->Default(), -1);

  // Passing true sorts the whole inherited list by name; unsorted, it is in declaration order.
  const auto sorted = Names(GetPropList(ex, true));
  EXPECT_EQ(std::vector<std::string>(sorted.begin(), sorted.begin() + 5),
            (std::vector<std::string>{"Alignment", "Amount", "Big", "Caption", "Color"}));
  EXPECT_EQ(sorted.back(), "WideLetter");
}

TEST(PropInfo, OrdinalPropertiesRoundTrip) {
  TSampleEx s(nullptr);
  struct Case {
    const char* name;
    int64_t value;
    TTypeKind kind;
  };
  // The kind comes from the registered type, not the C++ field type. For example, bool Down is
  // tkEnumeration through Boolean, and Color is tkInteger.
  const Case cases[] = {
      {"Down", 1, tkEnumeration},
      {"ItemIndex", 7, tkInteger},
      {"Alignment", 2, tkEnumeration},
      {"Options", 0b10010, tkSet},
      {"Letter", 'z', tkChar},
      {"WideLetter", 0x0451, tkWChar},
      {"Big", int64_t{1} << 40, tkInt64},
      {"Color", clBtnFace, tkInteger},
      {"Tag", -98, tkInt64},
      {"Extra", 5, tkInteger},
  };
  for (const Case& c : cases) {
    const TPropInfo& p = Prop(s, c.name);
    EXPECT_EQ(p.PropType().Kind(), c.kind) << c.name;
    // The int64 value is cast to the field's own type by the setter, so 1 << 40 survives only
    // because Big is int64_t.
    SetOrdProp(s, p, c.value);
    EXPECT_EQ(GetOrdProp(s, p), c.value) << c.name;
  }
  EXPECT_TRUE(s.down);
  EXPECT_EQ(s.itemIndex, 7);
  EXPECT_EQ(s.alignment, TAlignment::taCenter);
  EXPECT_EQ(s.options, 0b10010u);
  EXPECT_EQ(s.wideLetter, u'\u0451');
  EXPECT_EQ(s.color, clBtnFace);
  EXPECT_EQ(s.Tag(), -98);
  EXPECT_EQ(GetOrdProp(s, Prop(s, "Count")), 3);
}

TEST(PropInfo, EnumerationAndSetPropertiesThroughTheirTexts) {
  TSample s(nullptr);
  const TPropInfo& align = Prop(s, "Alignment");
  // GetEnumValue ignores case and gives index 1. GetEnumName then returns the declared spelling.
  SetOrdProp(s, align, GetEnumValue(align.PropType(), "TARIGHTJUSTIFY"));
  EXPECT_EQ(s.alignment, TAlignment::taRightJustify);
  EXPECT_EQ(GetEnumName(align.PropType(), GetOrdProp(s, align)), "taRightJustify");

  const TPropInfo& opts = Prop(s, "Options");
  // The default mask 21 lists its elements in element order, inside brackets.
  EXPECT_EQ(SetToString(opts.PropType(), GetOrdProp(s, opts)),
            "[coAllowClick,coEnabled,coVisible]");
  // Brackets are optional, spaces around items are trimmed and item order does not matter. The
  // result is bits 1 and 4 (18).
  SetOrdProp(s, opts, StringToSet(opts.PropType(), "coVisible, coDraggable"));
  EXPECT_EQ(s.options, 1u << coDraggable | 1u << coVisible);
  // An unknown name anywhere in the text makes the whole conversion throw, not just skip that
  // item.
  EXPECT_THROW(StringToSet(opts.PropType(), "[coVisible,coHidden]"), EPropertyConvertError);

  const TPropInfo& color = Prop(s, "Color");
  std::string ident;
  // The test expects Color's type to carry an integer-to-identifier function that maps clWindow to
  // its name.
  ASSERT_NE(color.PropType().IntToIdent(), nullptr);
  EXPECT_TRUE(color.PropType().IntToIdent()(GetOrdProp(s, color), ident));
  EXPECT_EQ(ident, "clWindow");
}

TEST(PropInfo, FloatPropertiesKeepTheirPrecision) {
  TSample s(nullptr);
  SetFloatProp(s, Prop(s, "Ratio"), 2.5L);
  // 2.5 is exact in double, so narrowing from long double loses nothing.
  EXPECT_EQ(s.ratio, 2.5);
  const long double third = 1.0L / 3;
  // Amount is an Extended type over a long double field, so 1/3 comes back bit-for-bit. A double
  // field would round it.
  SetFloatProp(s, Prop(s, "Amount"), third);
  EXPECT_EQ(GetFloatProp(s, Prop(s, "Amount")), third);
  EXPECT_EQ(Prop(s, "Amount").PropType().FloatType(), ftExtended);
  EXPECT_EQ(TypeDateTime().Name(), "TDateTime");
}

TEST(PropInfo, StringPropertiesConvertBetweenCodePageAndUtf16) {
  TSample s(nullptr);
  // Caption holds bytes in the code page that Ansi produces. The wide getters and setters convert
  // between those bytes and UTF-16 in both directions.
  const std::string hello = Ansi("Привет");
  SetStrProp(s, Prop(s, "Caption"), hello);
  EXPECT_EQ(s.caption, hello);
  EXPECT_EQ(GetWideStrProp(s, Prop(s, "Caption")), u"Привет");

  SetWideStrProp(s, Prop(s, "Text"), u"Ёжик");
  EXPECT_EQ(s.text, u"Ёжик");
  EXPECT_EQ(GetStrProp(s, Prop(s, "Text")), Ansi("Ёжик"));
  SetStrProp(s, Prop(s, "Text"), Ansi("Да"));
  EXPECT_EQ(s.text, u"Да");
  SetWideStrProp(s, Prop(s, "Caption"), u"Нет");
  EXPECT_EQ(s.caption, Ansi("Нет"));
}

TEST(PropInfo, VariantObjectAndNameProperties) {
  TSample s(nullptr);
  SetVariantProp(s, Prop(s, "Value"), Variant::FromInteger(42));
  EXPECT_EQ(GetVariantProp(s, Prop(s, "Value")).ToInt32(), 42);

  const TPropInfo& font = Prop(s, "Font");
  // The getter hands out the object the sample owns.
  EXPECT_EQ(GetObjectProp(s, font), s.Font());
  TFontLike big;
  big.size = 14;
  // The setter copies size through Assign instead of adopting the pointer, so the local big can go
  // out of scope safely.
  SetObjectProp(s, font, &big);
  EXPECT_EQ(s.Font()->size, 14);
  TLoose loose;
  EXPECT_THROW(SetObjectProp(s, font, &loose), EInvalidCast);

  const TPropInfo& name = Prop(s, "Name");
  SetStrProp(s, name, "Button1");
  EXPECT_EQ(s.Name(), "Button1");
  // A name that the component rejects throws EComponentError and leaves the previous name in
  // place.
  EXPECT_THROW(SetStrProp(s, name, "1st"), EComponentError);
  EXPECT_EQ(GetStrProp(s, name), "Button1");
}

TEST(PropInfo, EventPropertiesHoldTheirHandlers) {
  TSample s(nullptr);
  const TPropInfo& ev = Prop(s, "OnChange");
  EXPECT_EQ(ev.PropType().Kind(), tkMethod);
  EXPECT_EQ(ev.PropType().Name(), "TNotifyEvent");
  // An empty std::function counts as unassigned.
  EXPECT_FALSE(IsMethodAssigned(s, ev));

  TComponent* sender = nullptr;
  SetMethodProp(s, ev, std::function<void(TComponent*)>([&](TComponent* c) { sender = c; }));
  EXPECT_TRUE(IsMethodAssigned(s, ev));
  s.OnChange(&s);
  EXPECT_EQ(sender, &s);

  // GetMethodProp returns the handler wrapped in std::any. The copy's lambda captures sender by
  // reference, so calling it writes the shared variable.
  const std::any held = GetMethodProp(s, ev);
  sender = nullptr;
  std::any_cast<std::function<void(TComponent*)>>(held)(nullptr);
  EXPECT_EQ(sender, nullptr);

  // An any holding something other than the exact handler type throws EInvalidCast and leaves the
  // current handler unchanged.
  EXPECT_THROW(SetMethodProp(s, ev, std::any(42)), EInvalidCast);
  EXPECT_TRUE(IsMethodAssigned(s, ev));
  // An empty any clears the handler.
  SetMethodProp(s, ev, std::any());
  EXPECT_FALSE(IsMethodAssigned(s, ev));
}

TEST(PropInfo, DefaultsAndTheStoredTest) {
  TSample s(nullptr);
  EXPECT_TRUE(Prop(s, "Down").HasDefault());
  EXPECT_EQ(Prop(s, "Down").Default(), 0);
  EXPECT_EQ(Prop(s, "Options").Default(), kDefaultOptions);
  EXPECT_FALSE(Prop(s, "Caption").HasDefault());
  EXPECT_FALSE(Prop(s, "Big").HasDefault());

  const TPropInfo& color = Prop(s, "Color");
  // A fresh sample has parentColor true, so the StoredIf test reports Color as not stored. Writing
  // Color clears parentColor and flips it.
  EXPECT_FALSE(IsStoredProp(s, color));
  SetOrdProp(s, color, clRed);
  EXPECT_TRUE(IsStoredProp(s, color));
  EXPECT_FALSE(IsStoredProp(s, Prop(s, "Hidden")));
  // A property with no stored rule counts as stored.
  EXPECT_TRUE(IsStoredProp(s, Prop(s, "Caption")));
  EXPECT_FALSE(IsStoredProp(s, Prop(s, "Name")));
}

TEST(PropInfo, MisuseRaisesPropertyErrors) {
  TSample s(nullptr);
  try {
    // Reading through the wrong channel throws EPropertyError, and the message names the
    // property's type.
    GetFloatProp(s, Prop(s, "Down"));
    FAIL();
  } catch (const EPropertyError& e) {
    EXPECT_EQ(e.Message(), "Invalid property type: Boolean");
  }
  EXPECT_THROW(GetStrProp(s, Prop(s, "ItemIndex")), EPropertyError);
  EXPECT_THROW(GetOrdProp(s, Prop(s, "Caption")), EPropertyError);
  EXPECT_THROW(GetObjectProp(s, Prop(s, "OnChange")), EPropertyError);

  const TPropInfo& count = Prop(s, "Count");
  EXPECT_FALSE(count.HasWriter());
  EXPECT_TRUE(Prop(s, "ItemIndex").HasWriter());
  try {
    SetOrdProp(s, count, 1);
    FAIL();
  } catch (const EPropertyError& e) {
    EXPECT_EQ(e.Message(), "Property Count is read-only");
  }

  // A property of TSample asked of an object of another class.
  TComponent plain(nullptr);
  // The property's access casts the object to TSample, so an object of another class throws
  // EInvalidCast.
  EXPECT_THROW(GetOrdProp(plain, Prop(s, "Down")), EInvalidCast);
}

TEST(PropInfo, RegistrationRejectsInconsistentTables) {
  using Table = PropertyTable<TSample>;
  // A bool getter selects the ordinal channel, which does not fit a string type, so registration
  // throws.
  EXPECT_THROW(RegisterPropClass("TBadKind", "TSample",
                                 [](TPropClass& c) {
                                   Table(c).Add("Down", TypeString(), &TSample::Down);
                                 }),
               std::logic_error);
  EXPECT_THROW(RegisterPropClass("TBadDefault", "TSample",
                                 [](TPropClass& c) {
                                   // An ordinal default on a float property is rejected.
                                   Table(c).Add("Ratio", TypeDouble(), &TSample::ratio).Default(1);
                                 }),
               std::logic_error);
  EXPECT_THROW(RegisterPropClass("TTwice", "TSample",
                                 [](TPropClass& c) {
                                   // Property names must be unique ignoring case.
                                   Table(c).Add("X", TypeInteger(), &TSample::hidden);
                                   Table(c).Add("x", TypeInteger(), &TSample::hidden);
                                 }),
               std::logic_error);
  // A class name already registered, in any case, is rejected.
  EXPECT_THROW(RegisterPropClass("tsample", "TComponent", nullptr), std::logic_error);
  // A failed registration leaves no table behind, and TSample keeps its 18 entries.
  EXPECT_EQ(FindPropClass("TBadKind"), nullptr);
  EXPECT_EQ(FindPropClass("TSample")->PropertyCount(), 18);
}

}  // namespace
}  // namespace plat
