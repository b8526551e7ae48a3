// The service's API document (protocol/openapi.json, a copy of GET /api/openapi.json) for test
// doubles: which routes exist, and whether a value has the shape of the record a route answers.
// A stand-in of the service checks itself with these, so its routes and records cannot drift from
// the service's.

import document from "../openapi.json";

export interface Schema {
  $ref?: string;
  allOf?: Schema[];
  anyOf?: Schema[];
  type?: string | string[];
  enum?: unknown[];
  required?: string[];
  properties?: Record<string, Schema>;
  additionalProperties?: Schema | boolean;
  items?: Schema;
}

interface Operation {
  responses?: Record<string, { content?: Record<string, { schema?: Schema }> }>;
}

const doc = document as unknown as {
  paths: Record<string, Record<string, Operation>>;
  components: { schemas: Record<string, Schema> };
};

/** The document's route ("/tasks/{id}/subtree") for a call's method and path ("/api/tasks/t1/…"). */
export function documentedRoute(method: string, path: string): string | null {
  const segments = path
    .replace(/^\/api/, "")
    .split("?")[0]
    .split("/");
  for (const [pattern, item] of Object.entries(doc.paths)) {
    if (!(method.toLowerCase() in item)) continue;
    const parts = pattern.split("/");
    if (parts.length !== segments.length) continue;
    if (parts.every((part, i) => /^\{.+\}$/.test(part) || part === segments[i])) return pattern;
  }
  return null;
}

/** Whether the document has this route, written "METHOD /tasks/{id}". */
export function hasRoute(route: string): boolean {
  const [method, pattern] = route.split(" ");
  return !!doc.paths[pattern] && method.toLowerCase() in doc.paths[pattern];
}

/** The schema of a route's successful answer, when the document names one. */
export function answerSchema(route: string): Schema | null {
  const [method, pattern] = route.split(" ");
  const operation = doc.paths[pattern]?.[method.toLowerCase()];
  return operation?.responses?.["2XX"]?.content?.["application/json"]?.schema ?? null;
}

function resolve(schema: Schema): Schema {
  if (!schema.$ref) return schema;
  return resolve(doc.components.schemas[schema.$ref.split("/").pop() ?? ""] ?? {});
}

function typeOf(value: unknown): string {
  if (value === null) return "null";
  if (Array.isArray(value)) return "array";
  if (typeof value === "number") return Number.isInteger(value) ? "integer" : "number";
  return typeof value;
}

/** Every property an object schema allows, following allOf. */
function allowed(schema: Schema): Set<string> | null {
  const s = resolve(schema);
  if (s.allOf) {
    const out = new Set<string>();
    for (const part of s.allOf) for (const key of allowed(part) ?? []) out.add(key);
    return out;
  }
  return s.properties ? new Set(Object.keys(s.properties)) : null;
}

/**
 * Where `value` departs from `schema`: missing required keys, keys the record does not have, wrong
 * types and values outside an enumeration, each as "at <where>: <what>". Empty when it conforms.
 */
export function schemaProblems(schema: Schema, value: unknown, where = "answer"): string[] {
  const s = resolve(schema);
  if (s.anyOf) {
    return s.anyOf.some((option) => schemaProblems(option, value, where).length === 0)
      ? []
      : [`at ${where}: ${JSON.stringify(value)} matches none of the allowed shapes`];
  }
  if (s.allOf) {
    const problems = s.allOf.flatMap((part) =>
      schemaProblems(
        { ...resolve(part), properties: undefined, required: undefined },
        value,
        where,
      ),
    );
    const keys = allowed(s);
    const merged: Schema = { type: "object", properties: {}, required: [] };
    for (const part of s.allOf) {
      const r = resolve(part);
      Object.assign(merged.properties!, r.properties ?? {});
      merged.required!.push(...(r.required ?? []));
    }
    return [...problems, ...objectProblems(merged, value, where, keys)];
  }
  if (s.enum && !s.enum.some((option) => option === value)) {
    return [`at ${where}: ${JSON.stringify(value)} is not one of ${JSON.stringify(s.enum)}`];
  }
  if (s.type) {
    const types = Array.isArray(s.type) ? s.type : [s.type];
    const actual = typeOf(value);
    const fits = types.includes(actual) || (actual === "integer" && types.includes("number"));
    if (!fits) return [`at ${where}: ${actual} where the document says ${types.join(" or ")}`];
  }
  if (Array.isArray(value) && s.items) {
    return value.flatMap((item, i) => schemaProblems(s.items!, item, `${where}[${i}]`));
  }
  if (typeOf(value) === "object") return objectProblems(s, value, where, allowed(s));
  return [];
}

function objectProblems(
  s: Schema,
  value: unknown,
  where: string,
  keys: Set<string> | null,
): string[] {
  if (typeOf(value) !== "object") return [];
  const record = value as Record<string, unknown>;
  const problems: string[] = [];
  for (const key of s.required ?? []) {
    if (!(key in record)) problems.push(`at ${where}: no "${key}"`);
  }
  for (const [key, field] of Object.entries(record)) {
    const property = s.properties?.[key];
    if (property) problems.push(...schemaProblems(property, field, `${where}.${key}`));
    else if (typeof s.additionalProperties === "object")
      problems.push(...schemaProblems(s.additionalProperties, field, `${where}.${key}`));
    else if (keys && !keys.has(key)) problems.push(`at ${where}: "${key}" is not in the record`);
  }
  return problems;
}
