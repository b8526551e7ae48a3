import { QueryClientProvider } from "@tanstack/react-query";
import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { qk } from "../../data";
import { OptimisticPortsProvider } from "../../data/optimistic";
import { setupRun, type Run } from "../../data/optimistic/testing/harness";
import type { Attachment } from "../../protocol";
import { taskRecord } from "../../protocol/testing/records";
import { answerConfirm, getConfirmRequest, getToasts } from "../../services";
import { AttachmentGallery, NO_ATTACHMENTS } from "./AttachmentGallery";
import { ImageAttachButton, attachButtonLabel } from "./ImageAttachButton";
import { prepareImageUpload } from "./prepareUpload";

const png = (name = "shot.png") => new File(["png"], name, { type: "image/png" });

function choose(input: HTMLInputElement, files: File[]): void {
  Object.defineProperty(input, "files", { configurable: true, value: files });
  fireEvent.change(input);
}

describe("the staging button", () => {
  it("names what is staged", () => {
    expect(attachButtonLabel(0)).toBe("Attach a file (image, PDF, or ZIP)");
    expect(attachButtonLabel(1)).toBe("1 file attached \u2014 add another");
    expect(attachButtonLabel(3)).toBe("3 files attached \u2014 add another");
  });

  it("appends chosen allowed files, shows their number and removes them all", () => {
    const onChange = vi.fn();
    const staged = [png("a.png")];
    const { container, rerender } = render(
      <ImageAttachButton files={staged} onChange={onChange} />,
    );
    const chooser = container.querySelector<HTMLInputElement>("input[type=file]");
    if (!chooser) throw new Error("no chooser");
    expect(chooser.accept).toBe(
      "image/*,application/pdf,.pdf,application/zip,application/x-zip-compressed,.zip",
    );
    expect(chooser.multiple).toBe(true);
    const zip = new File(["PK"], "B.ZIP", { type: "" });
    choose(chooser, [zip, new File(["t"], "t.txt", { type: "text/plain" })]);
    expect(onChange).toHaveBeenLastCalledWith([staged[0], zip]);
    expect(chooser.value).toBe("");
    expect(screen.getByRole("button", { name: "1 file attached \u2014 add another" })).toBeTruthy();
    expect(container.querySelector(".tuvo-attach__count")?.textContent).toBe("1");
    fireEvent.click(screen.getByRole("button", { name: "Remove attached files" }));
    expect(onChange).toHaveBeenLastCalledWith([]);
    rerender(<ImageAttachButton files={[]} onChange={onChange} />);
    expect(screen.queryByRole("button", { name: "Remove attached files" })).toBeNull();
  });
});

describe("the upload body", () => {
  it("carries the file as a data URL with its declared type and name", async () => {
    const body = await prepareImageUpload(new File(["PK\x03\x04"], "BACKUP.ZIP", { type: "" }));
    expect(body).toEqual({
      filename: "BACKUP.ZIP",
      mimeType: "application/zip",
      dataBase64: expect.stringMatching(/^data:.*;base64,UEsDBA==$/),
    });
  });
});

describe("the gallery", () => {
  let run: Run;
  afterEach(() => run?.close());

  const attachment = (id: string, fields: Partial<Attachment> = {}): Attachment => ({
    id,
    filename: `${id}.png`,
    mimeType: "image/png",
    url: `/api/attachments/${id}/file?token=x`,
    thumbUrl: `/api/attachments/${id}/thumb?token=x`,
    width: 10,
    height: 1000,
    ...fields,
  });

  function show(description?: string) {
    return render(
      <QueryClientProvider client={run.client}>
        <OptimisticPortsProvider ports={run.ports}>
          <AttachmentGallery taskId="t1" description={description} />
        </OptimisticPortsProvider>
      </QueryClientProvider>,
    );
  }

  it("says when there is nothing, and shows tiles that open the file", async () => {
    run = setupRun([taskRecord({ id: "t1" })]);
    run.client.setQueryData(qk.attachments("t1"), []);
    const { unmount } = show();
    expect(await screen.findByText(NO_ATTACHMENTS)).toBeTruthy();
    unmount();

    run.client.setQueryData(qk.attachments("t1"), [
      attachment("a1"),
      attachment("a2", { filename: "r.pdf", mimeType: "application/pdf", width: null }),
    ]);
    show();
    const tiles = await screen.findAllByRole("listitem");
    expect(tiles).toHaveLength(2);
    const open = within(tiles[0]).getByRole("link", { name: "Open a1.png" });
    expect(open.getAttribute("href")).toBe("/api/attachments/a1/file?token=x");
    expect(open.getAttribute("target")).toBe("_blank");
    expect((open as HTMLElement).style.aspectRatio).toMatch(/^0\.45( \/ 1)?$/);
    const image = tiles[0].querySelector("img");
    expect(image?.getAttribute("src")).toBe("/api/attachments/a1/thumb?token=x");
    expect(image?.getAttribute("loading")).toBe("lazy");
    expect(tiles[1].querySelector("img")).toBeNull();
    expect(within(tiles[1]).getByText("r.pdf").getAttribute("title")).toBe("r.pdf");
  });

  it("uploads chosen files, then removes one with its image in the description", async () => {
    run = setupRun([taskRecord({ id: "t1", description: "x" })]);
    // The real uploader of the data layer's stand-in: plain bodies through the task service.
    run.ports.attachFiles = async (taskId, files) => {
      const { uploadFilesAsTheyAre } = await import("../../data/optimistic/stagedFiles");
      await uploadFilesAsTheyAre(taskId, files);
    };
    const { container } = show("Before\n![shot](/api/attachments/a1/file?token=x)  \nAfter");
    await screen.findByText(NO_ATTACHMENTS);
    const chooser = container.querySelector<HTMLInputElement>("input[type=file]");
    if (!chooser) throw new Error("no chooser");
    await act(async () => choose(chooser, [png()]));
    const tile = await screen.findByRole("link", { name: "Open shot.png" });
    expect(run.service.attachments).toHaveLength(1);
    expect(screen.getByRole("button", { name: "Attach a file" })).toBeTruthy();

    const remove = within(tile.closest("li") as HTMLElement).getByRole("button", {
      name: "Remove attachment",
    });
    fireEvent.click(remove);
    const question = getConfirmRequest();
    expect(question).toMatchObject({
      title: "Remove attachment?",
      message: "Remove shot.png?",
      confirmLabel: "Remove",
      danger: true,
    });
    await act(async () => answerConfirm(question?.id ?? 0, true));
    await waitFor(() => expect(run.service.attachments).toHaveLength(0));
    await waitFor(() => expect(run.service.tasks.get("t1")?.description).toBe("Before\nAfter"));
    expect(await screen.findByText(NO_ATTACHMENTS)).toBeTruthy();
  });

  it("a failed upload says so and leaves the gallery as it was", async () => {
    run = setupRun([taskRecord({ id: "t1" })]);
    run.ports.attachFiles = () => Promise.reject(new Error(""));
    const { container } = show();
    await screen.findByText(NO_ATTACHMENTS);
    const chooser = container.querySelector<HTMLInputElement>("input[type=file]");
    if (!chooser) throw new Error("no chooser");
    await act(async () => choose(chooser, [png()]));
    await waitFor(() =>
      expect(getToasts().map((t) => t.message)).toContain("Couldn't attach the image."),
    );
  });
});
