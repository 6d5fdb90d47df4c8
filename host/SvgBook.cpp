/*
 * Spreads glyph cells over SVG pages and links the pages from an index. NextGlyph opens a cell on
 * the current page and, once that page is full, first has FlushPage write it and start an empty
 * one. Finish must come last: it writes the remaining page and the index, or the lone picture when
 * no page was flushed. A failed page write does not stop the drawing; Finish reports the first
 * failure.
 */
#include "host/SvgBook.h"

#include <fstream>
#include <utility>

namespace {

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

SvgBook::SvgBook(std::string path, int glyphsPerPage)
    : path_(std::move(path)), perPage_(glyphsPerPage > 0 ? glyphsPerPage : kDefaultGlyphsPerPage) {}

std::string SvgBook::PagePath(int page) const {
  // A dot counts as an extension only after the last slash: page 2 of out/pic.svg is
  // out/pic-2.svg, and of a.b/pic it is a.b/pic-2.svg.
  const size_t dot = path_.rfind('.');
  const size_t slash = path_.rfind('/');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string stem = hasExtension ? path_.substr(0, dot) : path_;
  return stem + "-" + std::to_string(page) + ".svg";
}

bool SvgBook::FlushPage() {
  const std::string file = PagePath(pages_ + 1);
  if (!page_.WriteFile(file)) {
    if (!failed_) failedPath_ = file;
    failed_ = true;
  }
  ++pages_;
  titles_.push_back(firstTitle_ + " … " + lastTitle_ + " (" + std::to_string(onPage_) + " glyphs)");
  files_.push_back(file);
  page_ = SvgWriter();
  onPage_ = 0;
  return !failed_;
}

SvgWriter& SvgBook::NextGlyph(const std::string& title) {
  // The flush waits for the glyph after a full page, so exactly 120 glyphs at 120 per page leave
  // pages_ at 0 and Finish writes one picture.
  if (onPage_ == perPage_) FlushPage();
  if (onPage_ == 0) firstTitle_ = title;
  lastTitle_ = title;
  ++onPage_;
  page_.BeginCell(title);
  return page_;
}

bool SvgBook::Finish(std::string* error) {
  if (pages_ == 0) {
    // One page's worth: the picture itself.
    if (!page_.WriteFile(path_)) {
      if (error) *error = path_;
      return false;
    }
    files_.insert(files_.begin(), path_);
    return true;
  }
  if (onPage_ > 0) FlushPage();
  // The index: one linked line per page.
  const double lineHeight = 40;
  // Three pages give a height of 200: heading at 40, page lines at 80, 120 and 160.
  const double height = lineHeight * (pages_ + 2);
  std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  doc += "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" viewBox=\"0 0 1200 " +
         std::to_string(static_cast<int>(height)) + "\" width=\"1200\" height=\"" +
         std::to_string(static_cast<int>(height)) + "\">\n";
  doc += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  doc += "<text x=\"20\" y=\"40\" font-size=\"28\">" + std::to_string(pages_) + " pages</text>\n";
  // files_ must still hold just the pages here, so that files_[p] matches titles_[p]; the index
  // path goes in front afterwards.
  for (int p = 0; p < pages_; ++p) {
    const std::string href = SvgWriter::Escape(BaseName(files_[static_cast<size_t>(p)]));
    doc += "<a href=\"" + href + "\" xlink:href=\"" + href + "\"><text x=\"20\" y=\"" +
           std::to_string(static_cast<int>(lineHeight * (p + 2))) + "\" font-size=\"24\" fill=\"#1f77b4\">page " +
           std::to_string(p + 1) + ": " + SvgWriter::Escape(titles_[static_cast<size_t>(p)]) + "</text></a>\n";
  }
  doc += "</svg>\n";
  std::ofstream out(path_, std::ios::binary);
  out << doc;
  out.flush();
  if (!out) {
    failed_ = true;
    if (failedPath_.empty()) failedPath_ = path_;
  }
  files_.insert(files_.begin(), path_);
  if (failed_ && error) *error = failedPath_;
  return !failed_;
}
