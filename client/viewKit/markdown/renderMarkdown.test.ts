import { describe, expect, it } from "vitest";
import { resourceUrl } from "../../protocol";
import { renderMarkdown } from "./renderMarkdown";
import { resolveWikilink, wikilinksIn } from "./wikilinks";
import { chooseLink, linkQueryAt } from "../descriptionEditor/linkQuery";

const targets = [
  { id: "n2", title: "Other" },
  { id: "p1", title: "Plan" },
];

describe("wikilinks", () => {
  it.each([
    [{ label: "anything", target: "n2" }, "n2"],
    [{ label: "plan", target: "" }, "p1"],
    [{ label: "plan", target: "missing" }, "p1"],
    [{ label: "nothing", target: "" }, null],
  ])("%j resolves to %s", (link, id) => {
    expect(resolveWikilink(link, targets)).toBe(id);
  });

  it("are read lazily and trimmed", () => {
    expect(wikilinksIn("[[ a ]] [[b|c]] [[]] [[x|]]")).toEqual([
      { label: "a", target: "" },
      { label: "b", target: "c" },
    ]);
  });
});

describe("renderMarkdown", () => {
  it("draws resolved wikilinks as chips and broken ones dimmed", () => {
    const html = renderMarkdown("[[Plan]] and [[Nope]]", targets);
    expect(html).toContain('data-wikilink-id="p1"');
    expect(html).toContain('title="No task with this title yet"');
  });

  it("renders GFM and makes attachment images absolute and lazy", () => {
    const html = renderMarkdown("| a |\n| - |\n| b |\n\n~~x~~ ![i](/api/attachments/x1)", []);
    expect(html).toContain("<table>");
    expect(html).toContain("<s>x</s>");
    expect(html).toContain(
      `<img src="${resourceUrl("/api/attachments/x1")}" alt="i" loading="lazy">`,
    );
  });

  it("leaves nothing that runs", () => {
    const html = renderMarkdown(
      '<script>x()</script><img src=x onerror=x()> <a href="javascript:x()">a</a> [b](javascript:x()) <a href="data:text/html,x">c</a>',
      [],
    );
    expect(html).not.toMatch(/<script|onerror|href=|src="javascript/);
  });
});

describe("the [[ autocomplete", () => {
  it.each([
    ["see [[", 6, ""],
    ["see [[bu", 8, "bu"],
    ["see [[bu|", 9, null],
    ["[[a]] b", 7, null],
    ["no link", 7, null],
  ])("%j at %i asks %j", (text, caret, query) => {
    expect(linkQueryAt(text, caret)).toBe(query);
  });

  it("replaces the query with the chosen task's link and puts the caret after it", () => {
    expect(chooseLink("get [[bu later", 8, { id: "t9", title: "Buy milk" })).toEqual({
      text: "get [[Buy milk|t9]] later",
      caret: 19,
    });
  });
});
