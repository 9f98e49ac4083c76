// Text encodings: conversion between String (UTF-16) and bytes, with the byte-order marks
// (preambles) of the Unicode encodings. The standard instances are shared and never freed;
// instances made with GetEncoding belong to the caller.
#pragma once

#include "platform/rtl/Object.h"

namespace fmx {

QV_EXCEPTION_CLASS(EEncodingError, Exception);

class TEncoding : public TObject {
  QV_CLASS(TEncoding, TObject)
  virtual ~TEncoding() = default;

  TBytes GetBytes(const String& S) const;
  String GetString(const TBytes& Bytes) const;
  String GetString(const TBytes& Bytes, int ByteIndex,
                   int ByteCount) const;  // EArgumentOutOfRangeException for a bad range
  int GetByteCount(const String& S) const { return static_cast<int>(GetBytes(S).size()); }
  int GetCharCount(const TBytes& Bytes) const { return static_cast<int>(GetString(Bytes).size()); }
  virtual TBytes GetPreamble() const { return {}; }
  virtual String EncodingName() const = 0;
  virtual int CodePage() const = 0;
  virtual bool IsSingleByte() const { return false; }

  // The shared standard encodings.
  static TEncoding* ASCII();  // 7 bits; other characters become "?"
  static TEncoding* ANSI();   // Windows code page 1252
  static TEncoding* UTF7();
  static TEncoding* UTF8();              // with its preamble EF BB BF
  static TEncoding* Unicode();           // UTF-16 little-endian, preamble FF FE
  static TEncoding* BigEndianUnicode();  // UTF-16 big-endian, preamble FE FF
  // The platform's default: UTF-8 without a preamble.
  static TEncoding* Default();
  static bool IsStandardEncoding(const TEncoding* E);
  // A new instance for a code page (20127, 1252, 65000, 65001, 1200, 1201); EEncodingError for
  // others. Free it with FreeEncoding.
  static TEncoding* GetEncoding(int CodePage);
  static void FreeEncoding(TEncoding* E);

  // Detects a preamble at the start of Buffer. With AEncoding null it becomes the encoding whose
  // preamble Buffer starts with (UTF-8, UTF-16 LE or BE), else ADefault (Default when null); the
  // answer is the preamble's length. With AEncoding given, the answer is the length of its
  // preamble when Buffer starts with it, else 0.
  static int GetBufferEncoding(const TBytes& Buffer, TEncoding*& AEncoding, TEncoding* ADefault = nullptr);
  static TBytes Convert(TEncoding* Source, TEncoding* Destination, const TBytes& Bytes);

 protected:
  virtual void Encode(const String& S, TBytes& Out) const = 0;
  virtual String Decode(const uint8_t* Bytes, std::size_t Count) const = 0;
};

class TUTF8Encoding : public TEncoding {
  QV_CLASS(TUTF8Encoding, TEncoding)
  TBytes GetPreamble() const override { return {0xEF, 0xBB, 0xBF}; }
  String EncodingName() const override { return u"Unicode (UTF-8)"; }
  int CodePage() const override { return 65001; }

 protected:
  void Encode(const String& S, TBytes& Out) const override;
  String Decode(const uint8_t* Bytes, std::size_t Count) const override;
};

// UTF-8 without a preamble: the platform's default encoding.
class TUTF8NoBOMEncoding : public TUTF8Encoding {
  QV_CLASS(TUTF8NoBOMEncoding, TUTF8Encoding)
  TBytes GetPreamble() const override { return {}; }
};

class TUTF7Encoding : public TEncoding {
  QV_CLASS(TUTF7Encoding, TEncoding)
  String EncodingName() const override { return u"Unicode (UTF-7)"; }
  int CodePage() const override { return 65000; }

 protected:
  void Encode(const String& S, TBytes& Out) const override;
  String Decode(const uint8_t* Bytes, std::size_t Count) const override;
};

class TUnicodeEncoding : public TEncoding {
  QV_CLASS(TUnicodeEncoding, TEncoding)
  TBytes GetPreamble() const override { return {0xFF, 0xFE}; }
  String EncodingName() const override { return u"Unicode"; }
  int CodePage() const override { return 1200; }

 protected:
  void Encode(const String& S, TBytes& Out) const override;
  String Decode(const uint8_t* Bytes, std::size_t Count) const override;
};

class TBigEndianUnicodeEncoding : public TUnicodeEncoding {
  QV_CLASS(TBigEndianUnicodeEncoding, TUnicodeEncoding)
  TBytes GetPreamble() const override { return {0xFE, 0xFF}; }
  String EncodingName() const override { return u"Unicode (Big-Endian)"; }
  int CodePage() const override { return 1201; }

 protected:
  void Encode(const String& S, TBytes& Out) const override;
  String Decode(const uint8_t* Bytes, std::size_t Count) const override;
};

// Single-byte code pages: 20127 (ASCII) and 1252 (Western European).
class TSingleByteEncoding : public TEncoding {
  QV_CLASS(TSingleByteEncoding, TEncoding)
  explicit TSingleByteEncoding(int ACodePage);
  String EncodingName() const override;
  int CodePage() const override { return FCodePage; }
  bool IsSingleByte() const override { return true; }

 protected:
  void Encode(const String& S, TBytes& Out) const override;
  String Decode(const uint8_t* Bytes, std::size_t Count) const override;

 private:
  int FCodePage;
};

}  // namespace fmx
