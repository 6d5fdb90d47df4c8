/*
 * Writes the survey's stroke records as a Markdown report, or one record as plain text.
 * WriteReport puts out the heading, then one table per enabled stage, then the worst failures with
 * the commands that repeat them. The tables share Rows, which groups the strokes by class and has
 * a callback format each row, and they count strokes with small predicates. The failure lists
 * share Worst, which ranks strokes by a badness figure, and FailureList, which prints them. The
 * records are only read, and the groups and lists hold pointers into the caller's vector.
 */
#include "tools/survey/SurveyReport.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

#include "interface/HostConversion.h"
#include "interface/StrokeMessageTable.h"
#include "tools/survey/StrokeMeasures.h"

namespace survey {
namespace {

// The values index ReportOptions::enabled, so their order must agree with the code that fills that
// array.
enum Stage { kStageDismantle, kStageCheck, kStageWeight, kStageEnds, kStageReform };

// A whole of 0 gives a dash instead of a division by zero. The bare "100%" is kept for an exact
// match: 9999 of 10000 rounds to "100.0%", which still shows that a stroke is missing.
std::string Share(int part, int whole) {
  if (whole == 0) return "-";
  if (part == whole) return "100%";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f%%", 100.0 * part / whole);
  return buf;
}

// The limit grows with the distance: 6 units for a change of 2, 15 for a change of 5. A result
// exactly on the limit is not far.
bool WeightFar(const StrokeRecord& r, int i) {
  return r.weightFarthest[i] > measures::kFarOffsetFactor * kWeightCases[i].distance;
}
// One failed measure is enough, so a case that is far is also bad.
bool WeightBad(const StrokeRecord& r, int i) {
  return !r.weightClosed[i] || !r.weightKinds[i] || !r.weightAreaRight[i] || WeightFar(r, i);
}
// A refused end is never far, whatever its endBeyond holds; it is counted under "refused" instead.
// A reach of exactly 50 still passes.
bool EndFar(const StrokeRecord& r, int e) { return r.endReformed[e] && r.endBeyond[e] > measures::kFarBeyondBoxes; }
// A gap of 40 units passes and 41 counts as dropped records.
bool EndDropped(const StrokeRecord& r, int e) {
  return r.endReformed[e] && r.endGap[e] > measures::kDroppedRecordGap;
}

// The pointers refer to elements of `records`, which must neither be resized nor go away while the
// groups are in use. The map's order puts the classes in ascending order in each table.
std::map<int, std::vector<const StrokeRecord*>> ByClass(const std::vector<StrokeRecord>& records) {
  std::map<int, std::vector<const StrokeRecord*>> out;
  for (const StrokeRecord& r : records) out[r.strokeClass].push_back(&r);
  return out;
}

// The column of the "all" row.
const int kAll = -1;

// Calls `row` once per class and a last time with kAll and all strokes together. Without records
// only that last call is made, with an empty list, so a row callback must cope with no strokes at
// all.
void Rows(std::ostream& out, const std::vector<StrokeRecord>& records,
          const std::function<std::string(int cls, const std::vector<const StrokeRecord*>&)>& row) {
  std::vector<const StrokeRecord*> all;
  for (const auto& [cls, rs] : ByClass(records)) {
    out << row(cls, rs) << "\n";
    all.insert(all.end(), rs.begin(), rs.end());
  }
  out << row(kAll, all) << "\n";
}

std::string ClassName(int cls) { return cls == kAll ? "all" : std::to_string(cls); }

int Count(const std::vector<const StrokeRecord*>& rs, const std::function<bool(const StrokeRecord&)>& pred) {
  int n = 0;
  for (const StrokeRecord* r : rs) n += pred(*r) ? 1 : 0;
  return n;
}

void DismantleTable(std::ostream& out, const std::vector<StrokeRecord>& records) {
  out << "## Dismantling\n\n"
         "\"placed\": at least one part cut; \"complete\": every part the template asks for. Strokes of the\n"
         "whole-replacement classes (5, 77, 78) are their outline as one part.\n\n"
         "| class | strokes | placed | complete |\n|---|---|---|---|\n";
  Rows(out, records, [](int cls, const std::vector<const StrokeRecord*>& rs) {
    // The "all" row gets the strokes of both kinds of class, so the whole-replacement ones are
    // filtered out again here; otherwise they would swell its total and shares.
    const auto cut = [&](const StrokeRecord& r) { return !IsWholeReplacementClass(r.strokeClass); };
    if (cls != kAll && IsWholeReplacementClass(cls))
      return "| " + ClassName(cls) + " | " + std::to_string(rs.size()) + " | one part | " +
             Share(Count(rs, [](const StrokeRecord& r) { return r.complete != 0; }), static_cast<int>(rs.size())) +
             " |";
    // Within a single cut class this equals the number of strokes; only the "all" row can come out
    // smaller. If no cut stroke exists, n is 0 and Share prints a dash.
    const int n = Count(rs, cut);
    return "| " + ClassName(cls) + (cls == kAll ? " (cut classes)" : "") + " | " + std::to_string(n) + " | " +
           Share(Count(rs, [&](const StrokeRecord& r) { return cut(r) && r.placed; }), n) + " | " +
           Share(Count(rs, [&](const StrokeRecord& r) { return cut(r) && r.complete; }), n) + " |";
  });
  int open = 0;
  // A stroke with both faults counts once. Whole-replacement strokes are included here, unlike in
  // the "all" row above.
  for (const StrokeRecord& r : records) open += !r.closed || !r.inOrder ? 1 : 0;
  out << "\nStrokes with an open part or parts out of order: " << open << "\n\n";
}

void CheckTable(std::ostream& out, const std::vector<StrokeRecord>& records) {
  out << "## Check after dismantling\n\n| class | strokes | no problem | not compared |\n|---|---|---|---|\n";
  Rows(out, records, [](int cls, const std::vector<const StrokeRecord*>& rs) {
    // A stroke that could not be compared must not pass as having no problem, so that share needs
    // both an empty problemBits and a checkResult of 0. Of 10 strokes with 2 showing problems and
    // 1 other not compared, the row reads 70.0% and 1.
    const int n = static_cast<int>(rs.size());
    return "| " + ClassName(cls) + " | " + std::to_string(n) + " | " +
           Share(Count(rs, [](const StrokeRecord& r) { return r.problemBits == 0 && r.checkResult == 0; }), n) +
           " | " + std::to_string(Count(rs, [](const StrokeRecord& r) { return r.checkResult != 0; })) + " |";
  });
  // Bit n of problemBits stands for problem code n, so a value of 5 means problems 0 and 2. A
  // stroke adds to each problem it has, and the counts can therefore sum to more than the number
  // of strokes.
  std::map<int, int> byProblem;
  for (const StrokeRecord& r : records)
    for (int code = 0; code < 30; ++code)
      if (r.problemBits & (1 << code)) ++byProblem[code];
  out << "\n";
  // Codes that no stroke shows have no entry in the map and so no line.
  for (const auto& [code, n] : byProblem)
    out << "- problem " << code << " (" << StrokeMessageText(code) << "): " << n << " strokes\n";
  out << "\n";
}

void WeightTable(std::ostream& out, const std::vector<StrokeRecord>& records) {
  out << "## Weight change\n\n"
         "Strokes whose offset has a point farther than " << measures::kFarOffsetFactor
      << " times the distance from the input outline (\"far\"), and offsets that are not closed, hold other\n"
         "kinds than lines and cubics, or enclose the wrong way (\"bad\", far ones included).\n\n"
         "| class | strokes | far +2 | far -2 | far +5 | far -5 | bad (any case) |\n|---|---|---|---|---|---|---|\n";
  Rows(out, records, [](int cls, const std::vector<const StrokeRecord*>& rs) {
    std::string row = "| " + ClassName(cls) + " | " + std::to_string(rs.size());
    // The columns follow the order of kWeightCases, while the heading above is fixed text for +2,
    // -2, +5 and -5. A change to the cases needs the same change in the heading and in its
    // separator row.
    for (int i = 0; i < kWeightCaseCount; ++i)
      row += " | " + std::to_string(Count(rs, [i](const StrokeRecord& r) { return WeightFar(r, i); }));
    // A stroke counts once here even if several cases fail, so this figure can be smaller than the
    // sum of the four "far" columns.
    row += " | " + std::to_string(Count(rs, [](const StrokeRecord& r) {
             for (int i = 0; i < kWeightCaseCount; ++i)
               if (WeightBad(r, i)) return true;
             return false;
           })) + " |";
    return row;
  });
  out << "\n";
}

void EndsTable(std::ostream& out, const std::vector<StrokeRecord>& records) {
  out << "## Self-reform of heads and tails\n\n"
         "Each stroke's own head and tail piece reformed back onto its outline by the bar end reform: ends\n"
         "tried, refused, results reaching more than "
      << measures::kFarBeyondBoxes
      << " units beyond the union of the outline's and the piece's boxes (\"far\"), results with a join gap\n"
         "over "
      << measures::kDroppedRecordGap
      << " units, where outline records were dropped (\"dropped\").\n\n"
         "| class | heads | refused | far | dropped | tails | refused | far | dropped |\n"
         "|---|---|---|---|---|---|---|---|---|\n";
  Rows(out, records, [](int cls, const std::vector<const StrokeRecord*>& rs) {
    std::string row = "| " + ClassName(cls);
    // Index 0 is the head and 1 the tail, in the order of the heading. "Far" and "dropped" do not
    // exclude each other: a reformed end with both faults is counted in both columns.
    for (int e = 0; e < 2; ++e) {
      row += " | " + std::to_string(Count(rs, [e](const StrokeRecord& r) { return r.endTried[e] != 0; }));
      row += " | " + std::to_string(Count(rs, [e](const StrokeRecord& r) { return r.endTried[e] && !r.endReformed[e]; }));
      row += " | " + std::to_string(Count(rs, [e](const StrokeRecord& r) { return EndFar(r, e); }));
      row += " | " + std::to_string(Count(rs, [e](const StrokeRecord& r) { return EndDropped(r, e); }));
    }
    return row + " |";
  });
  out << "\n";
}

// The value at quantile q of the values picked from the strokes.
std::string Quantile(const std::vector<const StrokeRecord*>& rs, double q,
                     const std::function<bool(const StrokeRecord&)>& pick,
                     const std::function<double(const StrokeRecord&)>& value) {
  std::vector<double> v;
  for (const StrokeRecord* r : rs)
    if (pick(*r)) v.push_back(value(*r));
  // Must come before the index below, since size() - 1 on an empty vector would wrap to a huge
  // number.
  if (v.empty()) return "-";
  std::sort(v.begin(), v.end());
  char buf[32];
  // The index is cut down to a whole number, with no interpolation. Of 4 values the median is the
  // second smallest (0.5 x 3 = 1.5, index 1); of 10 values the 95th percentile is the ninth (8.55,
  // index 8). A quantile of 1.0 gives the largest value.
  std::snprintf(buf, sizeof buf, "%.1f", v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))]);
  return buf;
}

void ReformTable(std::ostream& out, const std::vector<StrokeRecord>& records) {
  out << "## Stroke reform\n\n"
         "Self-reform: every stroke reformed in its glyph with its own dismantled parts, all flagged. Carry-over:\n"
         "the first stroke of every code that a glyph has twice or more carried onto the others. \"whole\": a\n"
         "closed chain of three records or more; distance: the largest distance of the new outline from the old.\n\n"
         "| class | self-reformed | changed | whole | distance median | 95th percentile | largest | carried onto | changed "
         "| whole |\n|---|---|---|---|---|---|---|---|---|---|\n";
  Rows(out, records, [](int cls, const std::vector<const StrokeRecord*>& rs) {
    // The outcome fields count only together with their "tried" flag. The quantiles likewise take
    // distances from tried strokes alone, so that untried ones do not pull the median down.
    const auto self = [](const StrokeRecord& r) { return r.selfTried != 0; };
    const auto carry = [](const StrokeRecord& r) { return r.carryTried != 0; };
    const auto distance = [](const StrokeRecord& r) { return r.selfDistance; };
    return "| " + ClassName(cls) + " | " + std::to_string(Count(rs, self)) + " | " +
           std::to_string(Count(rs, [](const StrokeRecord& r) { return r.selfTried && r.selfChanged; })) + " | " +
           std::to_string(Count(rs, [](const StrokeRecord& r) { return r.selfTried && r.selfClosed; })) + " | " +
           Quantile(rs, 0.5, self, distance) + " | " + Quantile(rs, 0.95, self, distance) + " | " +
           Quantile(rs, 1.0, self, distance) + " | " + std::to_string(Count(rs, carry)) + " | " +
           std::to_string(Count(rs, [](const StrokeRecord& r) { return r.carryTried && r.carryChanged; })) + " | " +
           std::to_string(Count(rs, [](const StrokeRecord& r) { return r.carryTried && r.carryClosed; })) + " |";
  });
  out << "\n";
}

std::string Where(const StrokeRecord& r) {
  return r.glyph + " stroke " + std::to_string(r.stroke) + " (class " + std::to_string(r.strokeClass) + ")";
}

// The `limit` records that fail worst by `badness` (0: no failure).
std::vector<const StrokeRecord*> Worst(const std::vector<StrokeRecord>& records, int limit,
                                       const std::function<double(const StrokeRecord&)>& badness) {
  std::vector<std::pair<double, const StrokeRecord*>> bad;
  for (const StrokeRecord& r : records) {
    const double b = badness(r);
    // Only badness above 0 is a failure, so a callback must return more than 0 for each stroke it
    // wants listed.
    if (b > 0) bad.emplace_back(b, &r);
  }
  // The stable sort keeps strokes of equal badness in record order, so the same records give the
  // same list each time. Where badness is just 0 or 1, the list is simply the first `limit`
  // failures.
  std::stable_sort(bad.begin(), bad.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<const StrokeRecord*> out;
  // A limit of 0 or less yields an empty list, and FailureList then leaves out the section.
  for (size_t i = 0; i < bad.size() && static_cast<int>(i) < limit; ++i) out.push_back(bad[i].second);
  return out;
}

void FailureList(std::ostream& out, const std::string& title, const std::vector<const StrokeRecord*>& worst,
                 const std::function<std::string(const StrokeRecord&)>& what, const ReportOptions& o,
                 bool withPicture) {
  // Returning before the title is written avoids a heading with nothing below it.
  if (worst.empty()) return;
  out << "### " << title << "\n\n";
  for (const StrokeRecord* r : worst) {
    // Each entry carries a command that surveys this one stroke again. The two leading spaces keep
    // the command inside its list item.
    out << "- " << Where(*r) << ": " << what(*r) << "\n  `" << o.surveyCommand << " --stroke " << r->stroke << " "
        << r->file << "`";
    // The second command dismantles the stroke afresh and writes a picture; it is asked for only
    // where the parts themselves are in question.
    if (withPicture)
      out << "\n  `" << o.hostCommand << " dismantle --fresh --stroke " << r->stroke
          << " -o stroke.json --svg stroke.svg " << r->file << "`";
    out << "\n";
  }
  out << "\n";
}

// Rounds to whole units, so a printed figure can look as if it were within a limit: a reach of
// 50.3 is far but prints as 50.
std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f", v);
  return buf;
}

void Failures(std::ostream& out, const std::vector<StrokeRecord>& records, const ReportOptions& o) {
  out << "## Worst failures\n\n";
  if (o.enabled[kStageDismantle]) {
    // Incomplete strokes of the largest classes first: they weigh most.
    std::map<int, int> classSize;
    // Counts all strokes of a class, not only the incomplete ones.
    for (const StrokeRecord& r : records) ++classSize[r.strokeClass];
    FailureList(out, "Dismantling incomplete",
                Worst(records, o.worst,
                      [&](const StrokeRecord& r) {
                        // The half point only orders strokes among classes of equal size: in a
                        // class of 120, an unplaced stroke scores 120.5 and a placed but
                        // incomplete one 120. Both stay below any stroke of a class of 121.
                        return r.complete ? 0.0 : classSize[r.strokeClass] + (r.placed ? 0.0 : 0.5);
                      }),
                [](const StrokeRecord& r) {
                  return std::to_string(r.parts) + " parts" + (r.placed ? "" : ", key points not placed");
                },
                o, true);
    FailureList(out, "Open parts or parts out of order",
                Worst(records, o.worst, [](const StrokeRecord& r) { return r.closed && r.inOrder ? 0.0 : 1.0; }),
                [](const StrokeRecord& r) { return std::string(r.closed ? "" : "open part ") + (r.inOrder ? "" : "out of order"); },
                o, true);
  }
  if (o.enabled[kStageCheck])
    FailureList(out, "Check problems after dismantling",
                Worst(records, o.worst, [](const StrokeRecord& r) { return r.problemBits ? 1.0 : 0.0; }),
                [](const StrokeRecord& r) {
                  std::string s;
                  // Goes through the same 30 codes as CheckTable and joins their texts with
                  // commas.
                  for (int code = 0; code < 30; ++code)
                    if (r.problemBits & (1 << code)) s += (s.empty() ? "" : ", ") + std::string(StrokeMessageText(code));
                  return s;
                },
                o, true);
  if (o.enabled[kStageWeight])
    FailureList(out, "Weight change",
                Worst(records, o.worst,
                      [](const StrokeRecord& r) {
                        double worst = 0;
                        for (int i = 0; i < kWeightCaseCount; ++i)
                          if (WeightBad(r, i)) worst = std::max(worst, r.weightFarthest[i] / kWeightCases[i].distance + 1);
                        return worst;
                      }),
                [](const StrokeRecord& r) {
                  std::string s;
                  for (int i = 0; i < kWeightCaseCount; ++i) {
                    // Only failing cases are described. A thinner case of 5 that ends 22.4 units
                    // off and open reads "thinner 5: 22 units off not closed".
                    if (!WeightBad(r, i)) continue;
                    s += (s.empty() ? "" : "; ") + std::string(kWeightCases[i].bold ? "bolder " : "thinner ") +
                         Number(kWeightCases[i].distance) + ": ";
                    s += WeightFar(r, i) ? Number(r.weightFarthest[i]) + " units off" : "";
                    s += r.weightClosed[i] ? "" : " not closed";
                    s += r.weightKinds[i] ? "" : " other kinds";
                    s += r.weightAreaRight[i] ? "" : " area the wrong way";
                  }
                  return s;
                },
                o, false);
  if (o.enabled[kStageEnds]) {
    FailureList(out, "Self-reform of ends: far beyond the boxes",
                Worst(records, o.worst,
                      [](const StrokeRecord& r) {
                        // The worse of the two ends ranks the stroke; an end that is not far adds
                        // 0, so it cannot bring the stroke onto the list.
                        return std::max(EndFar(r, 0) ? r.endBeyond[0] : 0.0, EndFar(r, 1) ? r.endBeyond[1] : 0.0);
                      }),
                [](const StrokeRecord& r) {
                  // Both figures are printed, even when only one end is over the limit.
                  return "head " + Number(r.endBeyond[0]) + ", tail " + Number(r.endBeyond[1]) + " units beyond";
                },
                o, false);
    FailureList(out, "Self-reform of ends: dropped records",
                Worst(records, o.worst,
                      [](const StrokeRecord& r) {
                        return std::max(EndDropped(r, 0) ? r.endGap[0] : 0, EndDropped(r, 1) ? r.endGap[1] : 0) * 1.0;
                      }),
                [](const StrokeRecord& r) {
                  return "largest join gap: head " + std::to_string(r.endGap[0]) + ", tail " + std::to_string(r.endGap[1]);
                },
                o, false);
    FailureList(out, "Self-reform of ends: refused",
                Worst(records, o.worst,
                      [](const StrokeRecord& r) {
                        // The conditional applies to the whole "or" expression, so one refused end
                        // is enough, and two refused ends rank no higher than one.
                        return (r.endTried[0] && !r.endReformed[0]) || (r.endTried[1] && !r.endReformed[1]) ? 1.0 : 0.0;
                      }),
                [](const StrokeRecord& r) {
                  return std::string(r.endTried[0] && !r.endReformed[0] ? "head " : "") +
                         (r.endTried[1] && !r.endReformed[1] ? "tail" : "");
                },
                o, false);
  }
  if (o.enabled[kStageReform]) {
    FailureList(out, "Self-reform: not whole",
                Worst(records, o.worst, [](const StrokeRecord& r) { return r.selfTried && !r.selfClosed ? 1.0 : 0.0; }),
                [](const StrokeRecord&) { return std::string("the outline is no closed chain"); }, o, false);
    // The badness is the distance itself, with no threshold. This is a ranking of the
    // self-reformed strokes that moved at all, not a list of faults.
    FailureList(out, "Self-reform: farthest from the outline",
                Worst(records, o.worst, [](const StrokeRecord& r) { return r.selfTried ? r.selfDistance : 0.0; }),
                [](const StrokeRecord& r) { return Number(r.selfDistance) + " units from the old outline"; }, o,
                false);
    FailureList(out, "Carry-over: not whole",
                Worst(records, o.worst, [](const StrokeRecord& r) { return r.carryTried && !r.carryClosed ? 1.0 : 0.0; }),
                [](const StrokeRecord&) { return std::string("the outline is no closed chain"); }, o, false);
  }
}

}  // namespace

void WriteReport(std::ostream& out, const std::vector<StrokeRecord>& records, const ReportOptions& o) {
  std::map<std::string, int> glyphs;
  // The map serves as a set of file names. The heading therefore counts the files that have at
  // least one stroke record; a lost file without records appears only in the list below.
  for (const StrokeRecord& r : records) glyphs[r.file] = 1;
  out << "# Survey: " << glyphs.size() << " glyphs, " << records.size() << " strokes\n\n";
  if (!o.lost.empty()) {
    out << o.lost.size() << " glyph files not surveyed:\n";
    for (const std::string& l : o.lost) out << "- " << l << "\n";
    out << "\n";
  }
  if (o.enabled[kStageDismantle]) DismantleTable(out, records);
  if (o.enabled[kStageCheck]) CheckTable(out, records);
  if (o.enabled[kStageWeight]) WeightTable(out, records);
  if (o.enabled[kStageEnds]) EndsTable(out, records);
  if (o.enabled[kStageReform]) ReformTable(out, records);
  // Comes last and tests the same enabled flags itself, so a stage without a table has no failure
  // lists either.
  Failures(out, records, o);
}

// Prints the stored fields as they are, whichever stages were enabled, and applies no limits. To
// tell a far or dropped result, the reader has to compare the figures with 3 times the distance,
// 50 units beyond the boxes and a join gap of 40.
void WriteStrokeDetail(std::ostream& out, const StrokeRecord& r) {
  out << r.file << ": " << Where(r) << "\n"
      << "  dismantle: " << r.parts << " parts, placed " << r.placed << ", complete " << r.complete << ", closed "
      << r.closed << ", in order " << r.inOrder << "\n"
      << "  check: result " << r.checkResult;
  for (int code = 0; code < 30; ++code)
    if (r.problemBits & (1 << code)) out << ", problem " << code << " " << StrokeMessageText(code);
  out << "\n";
  for (int i = 0; i < kWeightCaseCount; ++i)
    out << "  weight " << (kWeightCases[i].bold ? "bolder " : "thinner ") << kWeightCases[i].distance << ": closed "
        << r.weightClosed[i] << ", lines and cubics " << r.weightKinds[i] << ", farthest " << r.weightFarthest[i]
        << ", area right " << r.weightAreaRight[i] << "\n";
  // As in EndsTable, index 0 is the head and 1 the tail.
  for (int e = 0; e < 2; ++e)
    out << "  " << (e == 0 ? "head" : "tail") << " self-reform: tried " << r.endTried[e] << ", reformed "
        << r.endReformed[e] << ", beyond the boxes " << r.endBeyond[e] << ", largest join gap " << r.endGap[e]
        << "\n";
  out << "  self-reform: tried " << r.selfTried << ", changed " << r.selfChanged << ", whole " << r.selfClosed
      << ", distance " << r.selfDistance << "\n"
      << "  carried onto: tried " << r.carryTried << ", changed " << r.carryChanged << ", whole " << r.carryClosed
      << ", distance " << r.carryDistance << "\n";
}

}  // namespace survey
