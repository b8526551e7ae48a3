import { describe, expect, it } from "vitest";
import { stripAttachmentImages } from "./descriptionImages";

describe("image references to a removed attachment", () => {
  it.each([
    ["alone on its line", "Top\n![s](/api/attachments/a1/file?token=x)\nEnd", "Top\nEnd"],
    ["with blanks after it", "![](/api/attachments/a1/file)  \t\r\nEnd", "End"],
    ["in the middle of a line", "See ![a](/api/attachments/a1/thumb) here", "See here"],
    ["absolute, with a title", '![a](http://h/api/attachments/a1/file "Shot")\nx', "x"],
    ["every one of them", "![a](/api/attachments/a1/f)\n![b](/api/attachments/a1/t)\n", ""],
    ["only one line break goes", "![a](/api/attachments/a1/f)\n\nNext", "\nNext"],
  ])("%s", (_, text, expected) => {
    expect(stripAttachmentImages(text, "a1")).toBe(expected);
  });

  it("keeps other images, links and other attachments", () => {
    const text =
      "![b](/api/attachments/a12/file)\n[link](/api/attachments/a1/file)\n![c](/img/a1.png)";
    expect(stripAttachmentImages(text, "a1")).toBe(text);
    expect(stripAttachmentImages("", "a1")).toBe("");
  });
});
