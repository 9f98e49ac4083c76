// A blob field assigned to an object that loads itself from a stream (a bitmap) hands over its
// bytes; anything else cannot take a field.
#include "DataFixture.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Streams.h"

using namespace datatest;

namespace {

// Records what it was loaded with.
class TStreamTarget : public TPersistent, public virtual IStreamPersist {
  QV_CLASS(TStreamTarget, TPersistent)
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
  void LoadFromStream(TStream* Stream) override {
    Loaded.assign(static_cast<size_t>(Stream->Size() - Stream->Position()), 0);
    if (!Loaded.empty()) Stream->ReadBuffer(Loaded.data(), static_cast<int64_t>(Loaded.size()));
    ++Loads;
  }
  void SaveToStream(TStream*) const override {}
  TBytes Loaded;
  int Loads = 0;
};
QV_REGISTER_CLASS_NOPROPS(TStreamTarget)

TEST(BlobAssign, GraphicFieldGivesItsBytesToAStreamLoader) {
  TComponent* Owner = Create<TComponent>(nullptr);
  auto* DS = Create<TMemDataSet>(Owner);
  DS->FieldDefs()->Add(u"Pic", ftGraphic);
  DS->FieldDefs()->Add(u"Name", ftString, 10);
  DS->CreateDataSet();
  DS->Append();
  auto* Pic = static_cast<TBlobField*>(DS->FieldByName(u"Pic"));
  TStreamTarget T;
  T.Assign(Pic);  // null: loaded with nothing
  EXPECT_EQ(T.Loads, 1);
  EXPECT_TRUE(T.Loaded.empty());
  Pic->SetAsBytes({0x89, 'P', 'N', 'G'});
  T.Assign(Pic);
  EXPECT_EQ(T.Loaded, (TBytes{0x89, 'P', 'N', 'G'}));
  EXPECT_THROW(T.Assign(DS->FieldByName(u"Name")), EConvertError);
  Owner->Free();
}

}  // namespace
