/*
 * Works out a client's aged balance, yearly turnover and later credits by walking the client file
 * afresh on each call, with the sums held in locals. A record's first byte decides how it counts,
 * and the eight bytes after it are its date. The aged balance fills buckets from oldest to newest
 * and leaves credits and formatting to FormatAgedBuckets.
 */
#include "clients/accountfigures.h"

#include <algorithm>

#include "clients/clientfile.h"
#include "core/dates.h"
#include "core/record.h"

namespace {

std::string RecordDate(const std::string& record) { return record.size() > 1 ? record.substr(1, 8) : ""; }

}  // namespace

// Changes the caller's array. With -30 in bucket 1 and 50 in bucket 2 they become 0 and 20; only
// bucket 5 can stay negative.
std::string FormatAgedBuckets(double buckets[6]) {
  for (int b = 1; b <= 4; ++b) {
    if (buckets[b] < 0) {
      buckets[b + 1] += buckets[b];
      buckets[b] = 0;
    }
  }
  double total = 0;
  for (int b = 1; b <= 5; ++b) total += buckets[b];
  std::string text = FormatMoney(total);
  bool any = !text.empty();
  for (int b = 1; b <= 5; ++b) {
    std::string m = FormatMoney(buckets[b]);
    if (!m.empty()) any = true;
    text += FieldSeparator + m;
  }
  return any ? text : "";
}

std::string ClientAgedBalance(const std::string& clientFile, const std::string& asOf) {
  std::string date = asOf.empty() ? TodayYmd() : asOf;
  double buckets[6] = {0, 0, 0, 0, 0, 0};
  ForEachClientRecord(clientFile, [&](const std::string& record) {
    char kind = record[0];
    if (kind != 'a' && kind != 'p' && kind != 'i' && kind != 'q') return;
    int m = MonthsBetween(date, RecordDate(record));
    if (m < 0) return;
    if (kind == 'a' || kind == 'p') {
      double sign = kind == 'a' ? 1 : -1;
      // The record's own buckets age by m months: at m = 2 field 7 moves to bucket 3, while fields
      // 3 to 5 gather in bucket 1.
      for (int f = 3; f <= 7; ++f) buckets[std::max(1, f - 2 - m)] += sign * GetFieldValue(record, f);
    } else {
      double sign = kind == 'i' ? 1 : -1;
      // This month's document lands in bucket 5, last month's in 4, and one four or more months
      // old in 1.
      buckets[std::max(1, 5 - m)] += sign * GetFieldValue(record, 5);
    }
  });
  return FormatAgedBuckets(buckets);
}

std::string ClientTurnover(const std::string& clientFile, const std::string& fiscalYear) {
  std::string fy = fiscalYear.empty() ? CurrentFiscalYear() : fiscalYear;
  double sum = 0;
  ForEachClientRecord(clientFile, [&](const std::string& record) {
    char kind = record[0];
    if (kind != 'a' && kind != 'i' && kind != 'q') return;
    if (!DateInFiscalYear(RecordDate(record), fy)) return;
    if (kind == 'a') sum += GetFieldValue(record, 2);
    else if (kind == 'i') sum += GetFieldValue(record, 5);
    else sum -= GetFieldValue(record, 5);
  });
  return FormatMoney(sum);
}

double ClientPaymentsAfter(const std::string& clientFile, const std::string& date) {
  double sum = 0;
  ForEachClientRecord(clientFile, [&](const std::string& record) {
    if (RecordDate(record) <= date) return;
    if (record[0] == 'p') {
      for (int f = 3; f <= 7; ++f) sum += GetFieldValue(record, f);
    } else if (record[0] == 'q') {
      sum += GetFieldValue(record, 5);
    }
  });
  return sum;
}
