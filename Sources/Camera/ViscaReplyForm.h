#pragma once
// What a VISCA reply looks like, so bytes that merely arrived (line noise,
// another camera's traffic) are not taken for one: an address byte with the
// sender in its high nibble (x0), a type byte, and a closing FF.

// x0 with the high bit set: 90 for camera 1, A0 for camera 2, ...
bool IsReplyAddress(unsigned char byte);

// One whole reply message, FF only at its end: an acknowledge (x0 4y FF), a
// completion (x0 5y FF), an error (x0 6y ee FF) or an inquiry's answer
// (x0 50 ... FF, at most 16 bytes).
bool IsReplyMessage(const unsigned char* bytes, int length);

// The first bytes of such a message, its closing FF still to come.
bool IsReplyStart(const unsigned char* bytes, int length);

// An inquiry's answer: address byte, 50, ..., FF; any length from 3 bytes.
bool IsInquiryAnswer(const unsigned char* payload, int length);

// The first two bytes are a syntax error's (60 02); at least two are read.
bool OpensWithSyntaxError(const unsigned char* payload);
