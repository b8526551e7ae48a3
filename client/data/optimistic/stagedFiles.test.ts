import { afterEach, describe, expect, it, vi } from "vitest";
import { defaultPorts } from "./ports";
import {
  attachStagedFiles,
  plainUploadBody,
  setStagedFileUploader,
  uploadFilesAsTheyAre,
} from "./stagedFiles";
import { installFakeService } from "../testing/fakeService";
import { taskRecord } from "../../protocol/testing/records";

afterEach(() => {
  setStagedFileUploader(undefined);
  vi.unstubAllGlobals();
});

describe("staged files", () => {
  it("sends a file as it is: its bytes as a data URL, its type and name", async () => {
    const file = new File(["hi"], "note.png", { type: "image/png" });
    expect(await plainUploadBody(file)).toEqual({
      mimeType: "image/png",
      dataBase64: "data:image/png;base64,aGk=",
      filename: "note.png",
    });
  });

  it("leaves out a missing name and names an unknown type generically", async () => {
    const body = await plainUploadBody(new File(["x"], "", { type: "" }));
    expect(body.filename).toBeUndefined();
    expect(body.mimeType).toBe("application/octet-stream");
    expect(body.dataBase64).toMatch(/^data:.*;base64,eA==$/);
  });

  it("uploads one file after another and stops at the first failure", async () => {
    const service = installFakeService({ tasks: [taskRecord({ id: "t1" })] });
    const files = ["a", "b", "c"].map((n) => new File([n], `${n}.png`, { type: "image/png" }));
    await uploadFilesAsTheyAre("t1", files);
    expect(service.attachments.map((a) => (a.body as { filename: string }).filename)).toEqual([
      "a.png",
      "b.png",
      "c.png",
    ]);

    let sent = 0;
    service.fail(() =>
      ++sent === 2 ? { kind: "status", status: 413, message: "Too big" } : undefined,
    );
    await expect(uploadFilesAsTheyAre("t1", files)).rejects.toMatchObject({ status: 413 });
    expect(sent).toBe(2);
  });

  it("the attachments feature's uploader takes over once installed", async () => {
    const uploader = vi.fn(() => Promise.resolve());
    setStagedFileUploader(uploader);
    const files = [new File(["a"], "a.png")];
    await defaultPorts.attachFiles("t1", files);
    expect(uploader).toHaveBeenCalledWith("t1", files);
    setStagedFileUploader(undefined);
    const service = installFakeService({ tasks: [taskRecord({ id: "t1" })] });
    await attachStagedFiles("t1", files);
    expect(service.attachments).toHaveLength(1);
  });
});
