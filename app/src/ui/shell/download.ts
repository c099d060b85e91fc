// Saving a file from the page: an object address for the data, a click on a temporary link that
// carries the file name, the link removed, and the address released 4 seconds later. The desktop
// host saves such downloads in the user's Downloads folder.

/** Downloads `data` as a file named `name`. Throws when the page cannot make the download. */
export function downloadFile(name: string, data: BlobPart, type = 'application/json'): void {
  const url = URL.createObjectURL(new Blob([data], { type }));
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  a.style.display = 'none';
  document.body.appendChild(a);
  try {
    a.click();
  } finally {
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 4000);
  }
}
