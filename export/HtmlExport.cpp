/*
 * Builds the whole page: WriteHtml sums the totals, writes the head and summary, then one section
 * per disc, and last the script that brings the page to life. A section carries the disc's fields,
 * its folder tree, an empty div and a JSON block with its files; the script reads the block and
 * fills the div. Class names, ids and the order of values in a file's array tie AppendDisc,
 * AppendFileData, kStyle and kScript together, so changing one means changing the others. Disc
 * text enters the page only escaped, through Html, HtmlOf or AppendJsonString.
 */
#include <ostream>
#include <unordered_map>

#include "core/Codec.h"
#include "core/Format.h"
#include "export/CatalogueExport.h"
#include "export/ExportText.h"

namespace qv2::exporting {

namespace {

// The page is also well-formed XML, and its script holds no "<" and no "&", so a
// strict parser reads it as it stands.
constexpr const char* kStyle = R"css(body{font-family:sans-serif;margin:1em 2em;color:#222;background:#fff}
h1{font-size:1.4em;margin:0 0 .2em}
.summary{color:#555;margin:0 0 1em}
.find{position:sticky;top:0;background:#fff;padding:.5em 0;border-bottom:1px solid #ddd}
.find input{width:24em;max-width:90%;font-size:1em}
#found{margin-left:1em;color:#555}
section.disc{border-bottom:1px solid #eee}
summary{cursor:pointer;padding:.35em 0}
summary .label{font-weight:bold}
summary .facts{color:#666;margin-left:1em}
summary .hits{color:#0a6;margin-left:1em}
details.folders summary{color:#555;padding:.2em 0}
.body{margin:0 0 1em 1.2em}
table{border-collapse:collapse}
.fields th{text-align:left;font-weight:normal;color:#555;padding:.1em 1em .1em 0;vertical-align:top}
.fields td{white-space:pre-wrap}
ul.tree{margin:.5em 0;padding-left:1.2em}
ul.tree ul{padding-left:1.2em}
table.files{margin-top:.5em;font-size:.95em}
table.files th{text-align:left;border-bottom:1px solid #999;padding:.2em .8em .2em 0}
table.files td{padding:.1em .8em .1em 0;vertical-align:top}
table.files td.size{text-align:right;font-variant-numeric:tabular-nums}
button.more{margin:.5em 0}
)css";

// Opening a disc builds its table and closing it drops the table again, while the parsed data
// stays on the section. Rows come 500 at a time: with 1200 files the button first offers 500 more
// of 700, then 200 more of 200, and then goes away. A search runs 200 ms after the last keystroke,
// and the first one parses every disc's block. A query found in the disc's label keeps all its
// files; otherwise it must occur in a file's key. The key's parts are joined by line feeds, which
// the one-line find field cannot hold, so no match spans two columns.
constexpr const char* kScript = R"js((function () {
  "use strict";
  var PAGE = 500;
  var find = document.getElementById("find");
  var found = document.getElementById("found");
  var sections = Array.prototype.slice.call(document.querySelectorAll("section.disc"));
  var timer = null;

  // A disc's files are read from its data block the first time they are needed.
  function data(section) {
    if (!section.qv2) {
      var d = JSON.parse(section.querySelector("script.files").textContent);
      d.keys = d.files.map(function (f) {
        return (d.folders[f[0]] + "\n" + f[1] + "\n" + f[3]).toLowerCase();
      });
      section.qv2 = d;
    }
    return section.qv2;
  }

  function rowsOf(section, query) {
    var d = data(section);
    if (!query) return d.files;
    if (section.dataset.label.indexOf(query) !== -1) return d.files;
    return d.files.filter(function (f, i) { return d.keys[i].indexOf(query) !== -1; });
  }

  function cell(row, text, cls) {
    var td = document.createElement("td");
    td.textContent = text;
    if (cls) td.className = cls;
    row.appendChild(td);
  }

  function render(section) {
    var d = data(section);
    var rows = section.rows || d.files;
    var box = section.querySelector("div.files");
    box.textContent = "";
    if (rows.length === 0) return;
    var table = document.createElement("table");
    table.className = "files";
    var head = table.createTHead().insertRow();
    ["Folder", "File name", "Size (bytes)", "Categories"].forEach(function (t) {
      var th = document.createElement("th");
      th.textContent = t;
      head.appendChild(th);
    });
    var body = table.createTBody();
    var more = document.createElement("button");
    more.type = "button";
    more.className = "more";
    function show(from) {
      rows.slice(from, from + PAGE).forEach(function (f) {
        var row = body.insertRow();
        cell(row, d.folders[f[0]]);
        cell(row, f[1]);
        cell(row, f[2], "size");
        cell(row, f[3]);
      });
      var left = rows.length - from - PAGE;
      if (left > 0) {
        more.textContent = "Show " + Math.min(left, PAGE) + " more of " + left;
        more.onclick = function () { show(from + PAGE); };
      } else {
        more.remove();
      }
    }
    box.appendChild(table);
    box.appendChild(more);
    show(0);
  }

  function filter() {
    var query = find.value.trim().toLowerCase();
    var discs = 0;
    var files = 0;
    sections.forEach(function (section) {
      section.rows = query ? rowsOf(section, query) : null;
      var shown = !query || section.rows.length > 0;
      section.hidden = !shown;
      if (shown) {
        discs += 1;
        files += section.rows ? section.rows.length : 0;
      }
      section.querySelector("span.hits").textContent =
        query ? section.rows.length + (section.rows.length === 1 ? " file found" : " files found") : "";
      if (section.querySelector("details").open) render(section);
    });
    found.textContent = query ? files + " files on " + discs + " discs" : "";
  }

  sections.forEach(function (section) {
    var details = section.querySelector("details");
    var hits = document.createElement("span");
    hits.className = "hits";
    details.querySelector("summary").appendChild(hits);
    details.addEventListener("toggle", function () {
      if (details.open) render(section);
      else section.querySelector("div.files").textContent = "";
    });
  });
  find.addEventListener("input", function () {
    clearTimeout(timer);
    timer = setTimeout(filter, 200);
  });
  if (find.value) filter();
})();
)js";

std::string Html(std::string_view screenText) {
    std::string out;
    AppendHtmlText(out, screenText);
    return out;
}

// For catalogue text only. Labels, sizes and joined categories are screen text already and go
// through Html, or they would be converted twice.
std::string HtmlOf(std::string_view catalogueText) { return Html(codec::ToScreen(catalogueText)); }

std::string Grouped(std::size_t n) {
    std::string digits = std::to_string(n);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: 1234567 gets
        // one before the 2 and one before the 5, giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string Files(std::size_t n) { return Grouped(n) + (n == 1 ? " file" : " files"); }

// The value goes in as it stands, so the caller must have escaped it.
void FieldRow(std::string& out, const char* caption, const std::string& htmlValue) {
    out += "<tr><th>";
    out += caption;
    out += "</th><td>";
    out += htmlValue;
    out += "</td></tr>\n";
}

// The tree text as nested lists: one line per folder, its depth in leading tabs. A
// line deeper than one below the line before is taken one level below it.
void AppendTree(std::string& out, const std::string& tree) {
    // The level of the list item that is still open, or -1 before the first line. An item stays
    // open until the next line shows whether it has children, because their list has to stand
    // inside it.
    int depth = -1;
    std::size_t start = 0;
    while (start < tree.size()) {
        std::size_t end = tree.find("\r\n", start);
        if (end == std::string::npos) end = tree.size();
        int level = 0;
        while (start + static_cast<std::size_t>(level) < end && tree[start + static_cast<std::size_t>(level)] == '\t')
            ++level;
        const std::string_view label(tree.data() + start + level, end - start - static_cast<std::size_t>(level));
        // Steps over the line end. After a last line without one this lands beyond the text, which
        // ends the loop just the same.
        start = end + 2;
        // The first line opens the outer list and counts as level 0, however many tabs it has.
        if (depth < 0) {
            out += "<ul class=\"tree\">";
            level = 0;
        } else if (level > depth) {
            // A line with three tabs right after one at level 0 is placed at level 1, so exactly
            // one list is opened for each step down and the closing loops can count on it.
            level = depth + 1;
            out += "<ul>";
        } else {
            out += "</li>";
            // Each level up closes a list and the item that holds it. Going from level 2 to 0
            // closes the open item, then does this twice; a line at the same level closes the item
            // alone.
            for (; depth > level; --depth) out += "</ul></li>";
        }
        depth = level;
        out += "<li>";
        out += HtmlOf(label);
    }
    // Without a single line nothing was opened, so the output stays empty and AppendDisc can tell
    // that there is no tree.
    if (depth < 0) return;
    out += "</li>";
    // Closes the levels below the outermost in the same way, and the outer list after them.
    for (; depth > 0; --depth) out += "</ul></li>";
    out += "</ul>\n";
}

// {"folders":[...],"files":[[folder index,name,size,categories],...]}
void AppendFileData(std::string& out, const CQVDisc& disc) {
    // The keys are views and not copies, so the folder texts have to stay unchanged until the list
    // has been written out below.
    std::unordered_map<std::string_view, std::size_t> folderIndex;
    std::vector<std::string_view> folders;
    // Collected apart from the output, since the folder list stands first in the block but is
    // complete only after the last file.
    std::string files;
    for (const CQVFileData& file : disc.m_files) {
        // A new folder gets the number of folders known before it, which is also its place in the
        // list. The folders A, B, A give the indexes 0, 1, 0, and the third adds nothing.
        const auto [it, added] = folderIndex.try_emplace(file.m_strFolder.view(), folders.size());
        if (added) folders.push_back(file.m_strFolder.view());
        // An empty buffer means the first file, so the comma stands only between entries, as JSON
        // demands.
        files += files.empty() ? "[" : ",[";
        files += std::to_string(it->second);
        files += ',';
        AppendJsonString(files, codec::ToScreen(file.m_strFileName));
        files += ',';
        AppendJsonString(files, codec::ToScreen(file.m_strSize));
        files += ',';
        AppendJsonString(files, JoinedCategories(file.m_categories));
        files += ']';
    }
    out += "{\"folders\":[";
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (i > 0) out += ',';
        AppendJsonString(out, codec::ToScreen(folders[i]));
    }
    out += "],\"files\":[";
    out += files;
    out += "]}";
}

void AppendDisc(std::string& out, const CQVDisc& disc, std::size_t index) {
    const std::string label = codec::ToScreen(disc.Label());
    std::string loweredLabel;
    for (char c : label) loweredLabel += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    const std::string size = FormatSize(disc.TotalBytes());

    // The script takes the first details and the first summary in a section as the disc's own, so
    // no other may come before them; the one for the folders sits further inside. The summary line
    // is all that shows of a closed disc.
    out += "<section class=\"disc\" id=\"disc-" + std::to_string(index + 1) + "\" data-label=\"" +
           Html(loweredLabel) + "\">\n<details>\n<summary><span class=\"label\">" + Html(label) +
           "</span><span class=\"facts\">" + Files(disc.FileCount()) + ", " + Html(size) + ", " +
           (disc.IsAvailable() ? std::string("home") : "lent to " + HtmlOf(disc.m_strLocation)) +
           "</span></summary>\n<div class=\"body\">\n<table class=\"fields\">\n";
    FieldRow(out, "Number", HtmlOf(disc.m_strNumber));
    FieldRow(out, "Name", HtmlOf(disc.m_strName));
    FieldRow(out, "Artist", HtmlOf(disc.m_strArtist));
    FieldRow(out, "Quality", HtmlOf(disc.m_strQuality));
    FieldRow(out, "Location", HtmlOf(disc.m_strLocation));
    FieldRow(out, "Lent on", HtmlOf(disc.m_strLendDate));
    FieldRow(out, "Saved on", HtmlOf(disc.m_strSavedAt));
    FieldRow(out, "Files", Grouped(disc.FileCount()));
    FieldRow(out, "Size", Html(size));
    FieldRow(out, "Categories", Html(JoinedCategories(disc.m_categories)));
    // The style keeps white space in these cells, so line breaks in the notes show without any
    // markup.
    FieldRow(out, "Notes", HtmlOf(disc.m_strNotes));
    out += "</table>\n";
    // A deep tree would push the files out of sight: it opens on demand as well.
    std::string tree;
    AppendTree(tree, disc.m_strTree);
    if (!tree.empty()) out += "<details class=\"folders\"><summary>Folders</summary>\n" + tree + "</details>\n";
    // The script fills the empty div when the disc is opened. The data block has a type that
    // browsers do not run, and it lies outside the details element. Less-than signs in its strings
    // are escaped, so a file name cannot close the block early.
    out += "<div class=\"files\"></div>\n</div>\n</details>\n<script type=\"application/json\" class=\"files\">";
    AppendFileData(out, disc);
    out += "</script>\n</section>\n";
}

}  // namespace

void WriteHtml(const std::vector<const CQVDisc*>& discs, std::string_view title, std::ostream& out,
               const Progress& progress) {
    // The summary stands above the first disc, so the totals need a pass of their own before
    // anything is written.
    std::size_t files = 0;
    // A double holds whole numbers exactly up to 2 to the power of 53, about 9,007 terabytes.
    double bytes = 0;
    for (const CQVDisc* disc : discs) {
        files += disc->FileCount();
        bytes += disc->TotalBytes();
    }
    // Escaped once and used twice, in the title element and in the heading.
    const std::string heading = Html(title);
    out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n"
           "<meta name=\"generator\" content=\"QV2\"/>\n<title>"
        << heading << "</title>\n<style>\n" << kStyle << "</style>\n</head>\n<body>\n<h1>" << heading
        << "</h1>\n<p class=\"summary\">" << Grouped(discs.size()) << (discs.size() == 1 ? " disc, " : " discs, ")
        << Files(files) << ", " << Html(FormatSize(bytes))
        << "</p>\n<div class=\"find\"><label for=\"find\">Find files: </label>"
           "<input type=\"search\" id=\"find\" autocomplete=\"off\"/><span id=\"found\"></span></div>\n"
           "<div id=\"discs\">\n";
    // Reused for each disc, so the page is put together one disc at a time and not as a whole.
    std::string chunk;
    std::size_t done = 0;
    for (const CQVDisc* disc : discs) {
        chunk.clear();
        // The count of finished discs doubles as this disc's index, so the first section gets the
        // id disc-1.
        AppendDisc(chunk, *disc, done);
        out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        ++done;
        // A cancel leaves the page without its script and closing tags, so the caller has to throw
        // the output away.
        if (progress && !progress(done, discs.size())) throw ExportCancelled{};
    }
    // Placed after the sections because the script looks up the find field and all discs as soon
    // as it runs.
    out << "</div>\n<script>\n" << kScript << "</script>\n</body>\n</html>\n";
}

}  // namespace qv2::exporting
