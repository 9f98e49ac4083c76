// TRecordStore: rows of typed slots, a text arena and side tables.
#include "data/RecordStore.h"

#include <cstring>

#include "data/DbInternal.h"

namespace fmx {

namespace {

int CompareSpans(const Char* A, std::size_t LA, const Char* B, std::size_t LB, bool CaseInsensitive) {
  std::size_t N = std::min(LA, LB);
  for (std::size_t I = 0; I < N; ++I) {
    Char X = A[I], Y = B[I];
    if (CaseInsensitive) {
      X = dbi::UpperChar(X);
      Y = dbi::UpperChar(Y);
    }
    if (X != Y) return X < Y ? -1 : 1;
  }
  if (LA == LB) return 0;
  return LA < LB ? -1 : 1;
}

template <class T>
int Order(T X, T Y) {
  return X < Y ? -1 : (Y < X ? 1 : 0);
}

uint64_t Bits(double D) {
  uint64_t U;
  std::memcpy(&U, &D, sizeof U);
  return U;
}

double Real(uint64_t U) {
  double D;
  std::memcpy(&D, &U, sizeof D);
  return D;
}

}  // namespace

TRecordStore::TKind TRecordStore::KindOf(TFieldType T) {
  if (dbi::IsIntegerType(T)) return TKind::Int;
  if (dbi::IsFloatType(T) || dbi::IsDateTimeType(T)) return TKind::Float;
  if (T == ftBoolean) return TKind::Bool;
  if (dbi::IsStringType(T)) return TKind::Text;
  return TKind::Any;
}

void TRecordStore::SetColumns(std::vector<TKind> Kinds) {
  FKinds = std::move(Kinds);
  FSlots.clear();
  FSlots.shrink_to_fit();
  FCount = 0;
  FText.clear();
  FText.shrink_to_fit();
  FTextGarbage = 0;
  FSide.clear();
  FFreeSide.clear();
}

bool TRecordStore::IsNull(TRecId Id, std::size_t Col) const {
  const uint64_t* R = RowOf(Id);
  return (R[FKinds.size() + Col / 64] >> (Col % 64)) & 1;
}

TRecId TRecordStore::Add(const std::vector<TDataValue>& Values) {
  TRecId Id = static_cast<TRecId>(FCount++);
  FSlots.resize(FCount * Width(), 0);
  uint64_t* R = RowOf(Id);
  for (std::size_t W = FKinds.size(); W < Width(); ++W) R[W] = ~uint64_t(0);  // all null
  for (std::size_t C = 0; C < FKinds.size() && C < Values.size(); ++C) Store(Id, C, Values[C]);
  return Id;
}

void TRecordStore::Set(TRecId Id, const std::vector<TDataValue>& Values) {
  for (std::size_t C = 0; C < FKinds.size(); ++C) Store(Id, C, C < Values.size() ? Values[C] : TDataValue());
  if (FTextGarbage > (1u << 20) && FTextGarbage > FText.size() / 2) CompactText();
}

void TRecordStore::Release(TRecId Id) {
  for (std::size_t C = 0; C < FKinds.size(); ++C) Store(Id, C, TDataValue());
}

void TRecordStore::Drop(TRecId Id, std::size_t Col) {
  if (IsNull(Id, Col)) return;
  uint64_t S = RowOf(Id)[Col];
  if (FKinds[Col] == TKind::Text) {
    if ((S & LongText) == LongText) {
      FSide[S >> 24] = TDataValue();
      FFreeSide.push_back(static_cast<uint32_t>(S >> 24));
    } else {
      FTextGarbage += S & LongText;
    }
  } else if (FKinds[Col] == TKind::Any) {
    FSide[S] = TDataValue();
    FFreeSide.push_back(static_cast<uint32_t>(S));
  }
}

void TRecordStore::Store(TRecId Id, std::size_t Col, const TDataValue& V) {
  Drop(Id, Col);
  uint64_t& Null = RowOf(Id)[FKinds.size() + Col / 64];
  const uint64_t Bit = uint64_t(1) << (Col % 64);
  if (IsNullValue(V)) {
    Null |= Bit;
    return;
  }
  static constexpr std::size_t IndexOfKind[] = {2, 3, 1, 4, 0};
  TKind K = FKinds[Col];
  if (K != TKind::Any && V.index() != IndexOfKind[static_cast<int>(K)]) {
    ToAny(Col);
    K = TKind::Any;
  }
  auto Side = [&](TDataValue Value) {
    uint32_t I;
    if (!FFreeSide.empty()) {
      I = FFreeSide.back();
      FFreeSide.pop_back();
      FSide[I] = std::move(Value);
    } else {
      I = static_cast<uint32_t>(FSide.size());
      FSide.push_back(std::move(Value));
    }
    return static_cast<uint64_t>(I);
  };
  uint64_t S = 0;
  switch (K) {
    case TKind::Int: S = static_cast<uint64_t>(std::get<int64_t>(V)); break;
    case TKind::Float: S = Bits(std::get<double>(V)); break;
    case TKind::Bool: S = std::get<bool>(V) ? 1 : 0; break;
    case TKind::Text: {
      const String& T = std::get<String>(V);
      if (T.size() >= LongText) {
        S = (Side(V) << 24) | LongText;
      } else {
        S = (static_cast<uint64_t>(FText.size()) << 24) | T.size();
        FText.insert(FText.end(), T.begin(), T.end());
      }
      break;
    }
    case TKind::Any: S = Side(V); break;
  }
  RowOf(Id)[Col] = S;
  RowOf(Id)[FKinds.size() + Col / 64] &= ~Bit;
}

void TRecordStore::ToAny(std::size_t Col) {
  std::vector<TDataValue> Values(FCount);
  for (std::size_t R = 0; R < FCount; ++R) Get(static_cast<TRecId>(R), Col, Values[R]);
  for (std::size_t R = 0; R < FCount; ++R) {
    Drop(static_cast<TRecId>(R), Col);
    RowOf(static_cast<TRecId>(R))[FKinds.size() + Col / 64] |= uint64_t(1) << (Col % 64);
  }
  FKinds[Col] = TKind::Any;
  for (std::size_t R = 0; R < FCount; ++R) Store(static_cast<TRecId>(R), Col, Values[R]);
}

void TRecordStore::CompactText() {
  std::vector<Char> Text;
  Text.reserve(FText.size() - FTextGarbage);
  for (std::size_t R = 0; R < FCount; ++R)
    for (std::size_t C = 0; C < FKinds.size(); ++C) {
      if (FKinds[C] != TKind::Text || IsNull(static_cast<TRecId>(R), C)) continue;
      uint64_t& S = RowOf(static_cast<TRecId>(R))[C];
      uint64_t Len = S & LongText;
      if (Len == LongText) continue;
      std::size_t Off = static_cast<std::size_t>(S >> 24);
      S = (static_cast<uint64_t>(Text.size()) << 24) | Len;
      Text.insert(Text.end(), FText.begin() + static_cast<std::ptrdiff_t>(Off),
                  FText.begin() + static_cast<std::ptrdiff_t>(Off + Len));
    }
  FText = std::move(Text);
  FTextGarbage = 0;
}

bool TRecordStore::TextOf(TRecId Id, std::size_t Col, const Char*& P, std::size_t& Len) const {
  if (FKinds[Col] != TKind::Text || IsNull(Id, Col)) return false;
  uint64_t S = RowOf(Id)[Col];
  if ((S & LongText) == LongText) {
    const String& T = std::get<String>(FSide[S >> 24]);
    P = T.data();
    Len = T.size();
  } else {
    P = FText.data() + (S >> 24);
    Len = static_cast<std::size_t>(S & LongText);
  }
  return true;
}

void TRecordStore::Get(TRecId Id, std::size_t Col, TDataValue& Out) const {
  if (IsNull(Id, Col)) {
    Out = TDataValue();
    return;
  }
  uint64_t S = RowOf(Id)[Col];
  switch (FKinds[Col]) {
    case TKind::Int: Out = static_cast<int64_t>(S); return;
    case TKind::Float: Out = Real(S); return;
    case TKind::Bool: Out = S != 0; return;
    case TKind::Text: {
      const Char* P;
      std::size_t Len;
      TextOf(Id, Col, P, Len);
      if (auto* T = std::get_if<String>(&Out)) T->assign(P, Len);
      else Out = String(P, Len);
      return;
    }
    case TKind::Any: Out = FSide[S]; return;
  }
}

std::vector<TDataValue> TRecordStore::Row(TRecId Id) const {
  std::vector<TDataValue> R(FKinds.size());
  for (std::size_t C = 0; C < FKinds.size(); ++C) Get(Id, C, R[C]);
  return R;
}

int TRecordStore::Compare(TRecId A, TRecId B, std::size_t Col, bool CaseInsensitive) const {
  bool NA = IsNull(A, Col), NB = IsNull(B, Col);
  if (NA || NB) return NA == NB ? 0 : (NA ? -1 : 1);
  uint64_t X = RowOf(A)[Col], Y = RowOf(B)[Col];
  switch (FKinds[Col]) {
    case TKind::Int: return Order(static_cast<int64_t>(X), static_cast<int64_t>(Y));
    case TKind::Float: return Order(Real(X), Real(Y));
    case TKind::Bool: return Order(X, Y);
    case TKind::Text: {
      const Char *P, *Q;
      std::size_t LP, LQ;
      TextOf(A, Col, P, LP);
      TextOf(B, Col, Q, LQ);
      return CompareSpans(P, LP, Q, LQ, CaseInsensitive);
    }
    case TKind::Any: return dbi::CompareValues(FSide[X], FSide[Y], CaseInsensitive);
  }
  return 0;
}

int TRecordStore::CompareTo(TRecId Id, std::size_t Col, const TDataValue& V, bool CaseInsensitive) const {
  bool NA = IsNull(Id, Col), NB = IsNullValue(V);
  if (NA || NB) return NA == NB ? 0 : (NA ? -1 : 1);
  uint64_t X = RowOf(Id)[Col];
  TKind K = FKinds[Col];
  if (K == TKind::Int && V.index() == 2) return Order(static_cast<int64_t>(X), std::get<int64_t>(V));
  if (K == TKind::Float && V.index() == 3) return Order(Real(X), std::get<double>(V));
  if (K == TKind::Text && V.index() == 4) {
    const Char* P;
    std::size_t L;
    TextOf(Id, Col, P, L);
    const String& T = std::get<String>(V);
    return CompareSpans(P, L, T.data(), T.size(), CaseInsensitive);
  }
  TDataValue Mine;
  Get(Id, Col, Mine);
  return dbi::CompareValues(Mine, V, CaseInsensitive);
}

std::size_t TRecordStore::MemoryBytes() const {
  std::size_t N = FSlots.capacity() * sizeof(uint64_t) + FText.capacity() * sizeof(Char) +
                  FSide.capacity() * sizeof(TDataValue) + FFreeSide.capacity() * sizeof(uint32_t);
  for (const TDataValue& V : FSide) {
    if (V.index() == 4) N += std::get<String>(V).capacity() * sizeof(Char);
    if (V.index() == 5) N += std::get<TBytes>(V).capacity();
  }
  return N;
}

}  // namespace fmx
