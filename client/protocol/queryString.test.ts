import { describe, expect, it } from "vitest";
import { qs, type QueryValue } from "./queryString";

describe("qs", () => {
  it.each<[string, Record<string, QueryValue>, string]>([
    ["no entries", {}, ""],
    ["only dropped entries", { a: undefined, b: null, c: "" }, ""],
    ["zero and false kept", { n: 0, f: false }, "?n=0&f=false"],
    ["true as text", { includeCompleted: true }, "?includeCompleted=true"],
    ["negative numbers", { tzOffset: -330 }, "?tzOffset=-330"],
    ["key order kept, gaps dropped", { z: "1", a: undefined, m: "2", b: "" }, "?z=1&m=2"],
    ["ampersand and space", { q: "a & b" }, "?q=a%20%26%20b"],
    ["reserved characters", { q: "x=1?y/#+" }, "?q=x%3D1%3Fy%2F%23%2B"],
    ["unreserved marks stay", { q: "-_.!~*'()" }, "?q=-_.!~*'()"],
    ["UTF-8 bytes", { q: "é✓" }, "?q=%C3%A9%E2%9C%93"],
    ["a single space is not empty", { q: " " }, "?q=%20"],
    ["comma-joined ids", { hidden: "w1,w2" }, "?hidden=w1%2Cw2"],
    ["keys are not encoded", { "a b": "1" }, "?a b=1"],
    ["lone surrogate becomes U+FFFD", { q: "a\uD800b" }, "?q=a%EF%BF%BDb"],
    ["surrogate pair kept", { q: "😀" }, "?q=%F0%9F%98%80"],
  ])("%s", (_name, params, expected) => {
    expect(qs(params)).toBe(expected);
  });
});
