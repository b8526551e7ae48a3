// The identifier of the running build, as stamped into every offline snapshot.
//
// The build stamp is "<short revision>-<ISO time>" when the interface was built from a source
// checkout; anything else (no revision available) is a development build, identified as "dev".

const REVISION = /^([0-9a-f]{7,40})-/;

export function buildIdFromStamp(stamp: string): string {
  const match = REVISION.exec(stamp);
  return match ? match[1] : "dev";
}

export const BUILD_ID: string = buildIdFromStamp(
  typeof __BUILD_STAMP__ === "string" ? __BUILD_STAMP__ : "",
);
