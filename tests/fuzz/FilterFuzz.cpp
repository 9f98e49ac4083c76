// Filter expressions and index field names over a small in-memory data set: a text either
// filters or sorts the records, or raises the platform's error. A filter is applied twice, once
// compiled over the stored records and once evaluated through the fields' values: both must pass
// the same records or raise the same error.
#include <cmath>
#include <limits>

#include "FuzzCommon.h"
#include "platform/data/MemDataSet.h"

namespace {

// The same records, its fields read through values (no compiled filter).
class TValueReader : public fmx::TMemDataSet {
 public:
  explicit TValueReader(fmx::TComponent* AOwner) : TMemDataSet(AOwner) { SetTypedStore(nullptr); }
};

void Fill(fmx::TMemDataSet* DS) {
  // NaN and an infinity among the amounts: both filters must hold NaN equal to NaN only.
  const double Amounts[] = {0, 1.5, std::nan(""), 4.5, std::numeric_limits<double>::infinity()};
  DS->FieldDefs()->Add(u"ID", fmx::ftInteger);
  DS->FieldDefs()->Add(u"Name", fmx::ftString, 20);
  DS->FieldDefs()->Add(u"Amount", fmx::ftFloat);
  DS->FieldDefs()->Add(u"Flag", fmx::ftBoolean);
  DS->CreateDataSet();
  for (int I = 0; I < 6; ++I) {
    DS->Append();
    DS->FieldByName(u"ID")->SetAsInteger(I);
    if (I != 5) DS->FieldByName(u"Name")->SetAsString(I % 2 ? u"Ann" : u"bob");  // record 5: nulls
    if (I != 5) DS->FieldByName(u"Amount")->SetAsFloat(Amounts[I]);
    if (I % 3) DS->FieldByName(u"Flag")->SetAsBoolean(I == 1);
    DS->Post();
  }
}

// The records that pass, or the error raised, as one text.
fmx::String Outcome(fmx::TMemDataSet* DS, const fmx::String& Filter) {
  fmx::String R;
  try {
    DS->SetFilter(Filter);
    DS->SetFiltered(true);
    for (DS->First(); !DS->Eof(); DS->Next()) R += DS->FieldByName(u"ID")->AsString() + u" ";
  } catch (const fmx::Exception& E) {
    R = u"error: " + E.Message();
  }
  return R;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 1) return 0;
  const bool AsIndex = Data[0] & 1;
  fmx::String T = fuzz::Text(Data + 1, Size - 1);
  auto* Owner = fmx::Create<fmx::TComponent>(nullptr);
  auto* DS = fmx::Create<fmx::TMemDataSet>(Owner);
  auto* Plain = fmx::Create<TValueReader>(Owner);
  fuzz::Guarded([&] {
    Fill(DS);
    Fill(Plain);
    if (AsIndex) {
      DS->SetIndexFieldNames(T);
      for (DS->First(); !DS->Eof(); DS->Next()) {
      }
    } else if (Outcome(DS, T) != Outcome(Plain, T)) {
      __builtin_trap();  // the compiled filter answered otherwise than the evaluator
    }
  });
  Owner->Free();
  return 0;
}
