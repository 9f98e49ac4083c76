// Filter expressions and index field names over a small in-memory data set: a text either
// filters or sorts the records, or raises the platform's error.
#include "FuzzCommon.h"
#include "platform/data/MemDataSet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 1) return 0;
  const bool AsIndex = Data[0] & 1;
  fmx::String T = fuzz::Text(Data + 1, Size - 1);
  auto* DS = fmx::Create<fmx::TMemDataSet>(nullptr);
  fuzz::Guarded([&] {
    DS->FieldDefs()->Add(u"ID", fmx::ftInteger);
    DS->FieldDefs()->Add(u"Name", fmx::ftString, 20);
    DS->FieldDefs()->Add(u"Amount", fmx::ftFloat);
    DS->CreateDataSet();
    for (int I = 0; I < 5; ++I) {
      DS->Append();
      DS->FieldByName(u"ID")->SetAsInteger(I);
      DS->FieldByName(u"Name")->SetAsString(I % 2 ? u"Ann" : u"Bob");
      DS->FieldByName(u"Amount")->SetAsFloat(I * 1.5);
      DS->Post();
    }
    if (AsIndex) {
      DS->SetIndexFieldNames(T);
    } else {
      DS->SetFilter(T);
      DS->SetFiltered(true);
    }
    for (DS->First(); !DS->Eof(); DS->Next()) {
    }
  });
  DS->Free();
  return 0;
}
