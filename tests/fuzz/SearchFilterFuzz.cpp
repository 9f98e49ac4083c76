// A typed search text and the settings of its condition, applied by the filter dialog to a small
// in-memory data set: the records left visible must be exactly those whose name holds the text
// as a literal (quotes, wildcards and escapes never act as syntax), by filter text and by
// predicate alike. A mismatch or an exception stops the run.
#include <cstdlib>
#include <vector>

#include "FuzzCommon.h"
#include "platform/data/MemDataSet.h"
#include "platform/rtl/SysUtils.h"
#include "search/qvFltDlg.h"

namespace {

bool Matches(const fmx::String& Field, const fmx::String& Value, bool Anywhere, bool Exact, bool CaseSensitive) {
  fmx::String F = CaseSensitive ? Field : fmx::AnsiUpperCase(Field);
  fmx::String V = CaseSensitive ? Value : fmx::AnsiUpperCase(Value);
  if (Exact) return F == V;
  if (Anywhere) return F.find(V) != fmx::String::npos;
  return F.rfind(V, 0) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 1 || Size > 4096) return 0;
  const uint8_t Flags = Data[0];
  const bool Anywhere = Flags & 1, Exact = Flags & 2, CaseSensitive = Flags & 4;
  const auto Target = Flags & 8 ? qv::TqvFilterTarget::ftFilterEvent : qv::TqvFilterTarget::ftFilterProperty;
  // What a user can type: control characters never reach a search box's text.
  fmx::String Typed;
  for (char16_t C : fuzz::Text(Data + 1, Size - 1))
    if (C >= 0x20) Typed += C;

  std::vector<fmx::String> Names = {u"x' OR '1'='1", u"50%",
                                    u"500",          u"a_b",
                                    u"axb",          u"star*",
                                    u"starfish",     u"O'Brien",
                                    u"%_*'\\",       u"\u00e9t\u00e9 [1]",
                                    Typed,           u"pre" + Typed + u"post"};
  auto* DS = fmx::Create<fmx::TMemDataSet>(nullptr);
  auto* Src = fmx::Create<fmx::TDataSource>(nullptr);
  auto* Dlg = fmx::Create<qv::TqvFilterDialog>(nullptr);
  DS->FieldDefs()->Add(u"ID", fmx::ftInteger);
  DS->FieldDefs()->Add(u"Name", fmx::ftString, 8192);
  DS->CreateDataSet();
  for (size_t I = 0; I < Names.size(); ++I) DS->AppendRecord({static_cast<int32_t>(I), Names[I]});
  Src->SetDataSet(DS);
  Dlg->SetDataSource(Src);
  Dlg->FilterPropertyOptions()->FilterTarget = Target;
  Dlg->Options =
      Exact ? qv::TqvFilterDialogOptions{qv::TqvFilterDialogOption::fdoExactMatch} : qv::TqvFilterDialogOptions{};
  Dlg->AddCondition(new qv::TqvFieldInfo(u"Name", u"Name", Anywhere, Typed, u"", u"", CaseSensitive, false));
  Dlg->ApplyFilter();

  std::vector<bool> Seen(Names.size(), false);
  for (DS->First(); !DS->Eof(); DS->Next()) Seen[static_cast<size_t>(DS->FieldByName(u"ID")->AsInteger())] = true;
  for (size_t I = 0; I < Names.size(); ++I)
    if (Seen[I] != Matches(Names[I], Typed, Anywhere, Exact, CaseSensitive)) std::abort();

  Dlg->Free();
  Src->Free();
  DS->Free();
  return 0;
}
