import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { dispositionFilename } from "./download";
import {
  freshProtocol,
  installFakeFetch,
  installFakeHost,
  removeFakeHost,
  setDocumentUrl,
} from "./testing/fakeHost";

// Bytes a text path would spoil: an archive's signature, invalid UTF-8, a zero.
const ZIP = new Uint8Array([0x50, 0x4b, 0x03, 0x04, 0xff, 0xfe, 0x00, 0x80, 0x41]);
const base64 = (bytes: Uint8Array) => btoa(String.fromCharCode(...bytes));

afterEach(() => {
  removeFakeHost();
  vi.unstubAllGlobals();
});

describe("dispositionFilename", () => {
  it.each([
    ['attachment; filename="Notes.zip"', "Notes.zip"],
    ["attachment; filename=plain.json", "plain.json"],
    [`attachment; filename="_t.md"; filename*=UTF-8''%C3%A9t%C3%A9.md`, "été.md"],
    ['attachment; filename="a \\"quoted\\" name.txt"', 'a "quoted" name.txt'],
    ["inline", null],
    [null, null],
  ])("%s → %s", (header, name) => {
    expect(dispositionFilename(header)).toBe(name);
  });
});

describe("requestDownload in the desktop host", () => {
  let host: ReturnType<typeof installFakeHost>;
  let p: Awaited<ReturnType<typeof freshProtocol>>;
  beforeEach(async () => {
    host = installFakeHost();
    p = await freshProtocol();
  });

  it("asks for the body in base64 and hands the bytes over exactly, with the answer's name", async () => {
    host.reply(() => ({
      status: 200,
      headers: {
        "content-type": "application/zip",
        "content-disposition": 'attachment; filename="Notes.zip"',
      },
      body: base64(ZIP),
    }));
    const file = await p.requestDownload("/notes/export.zip");
    expect(host.calls[0].bodyEncoding).toBe("base64");
    expect([...file.bytes]).toEqual([...ZIP]);
    expect(file).toMatchObject({ filename: "Notes.zip", mimeType: "application/zip" });
  });

  it("names the file after the address when the answer gives no name", async () => {
    host.reply(() => ({ status: 200, headers: {}, body: base64(new TextEncoder().encode("{}")) }));
    expect((await p.requestDownload("/account-export.json")).filename).toBe("account-export.json");
  });

  it("turns a refused download into the service's error", async () => {
    const envelope = '{"error":{"code":"NOT_FOUND","message":"Note not found."}}';
    host.reply(() => ({
      status: 404,
      headers: {},
      body: base64(new TextEncoder().encode(envelope)),
    }));
    await expect(p.requestDownload("/notes/x/export.md")).rejects.toMatchObject({
      status: 404,
      code: "NOT_FOUND",
      message: "Note not found.",
    });
  });

  it("leaves every other request on the text path", async () => {
    await p.request("GET", "/lists/tree");
    expect(host.calls[0]).not.toHaveProperty("bodyEncoding");
  });
});

describe("requestDownload in a browser", () => {
  it("reads the bytes as they are", async () => {
    setDocumentUrl("http://svc.test:8787/settings");
    const calls = installFakeFetch(
      () =>
        new Response(ZIP, {
          status: 200,
          headers: { "content-disposition": 'attachment; filename="tuvo-account-2026-01-03.json"' },
        }),
    );
    const p = await freshProtocol();
    const file = await p.requestDownload("/account-export.json");
    expect(calls[0].init.credentials).toBe("include");
    expect([...file.bytes]).toEqual([...ZIP]);
    expect(file.filename).toBe("tuvo-account-2026-01-03.json");
  });
});
